#pragma once
// Identity for GPU-backed resources (meshes, textures). A back end uploads a resource the
// first time it sees it and keys its copy by Id(); when the resource dies, every listening
// back end hears about it and frees its copy on its own thread at the next frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Engine::Render {

// Whether a resource's CPU copy may go once a back end holds the same bytes (see Mesh and
// Texture): a dropped copy is read back from the back end when something asks for it.
enum class CpuCopy { ReleaseWhenUploaded, Keep };

// A resource's side of that hand-over: its policy, and the back end's way to rebuild a
// dropped copy. The copy itself stays with the resource.
template <class T>
class CpuCopyHandOver {
public:
    using Restore = std::function<std::vector<T>()>;

    CpuCopy policy = CpuCopy::ReleaseWhenUploaded;

    bool Held() const { return !restore_; }
    // New contents replace whatever a back end held.
    void Forget() { restore_ = nullptr; }
    bool MayRelease(const Restore& restore) const {
        return restore && !restore_ && policy == CpuCopy::ReleaseWhenUploaded;
    }
    void Release(std::vector<T>& copy, Restore restore) {
        restore_ = std::move(restore);
        std::vector<T>().swap(copy);
    }
    // What the back end gives back for a dropped copy; nothing when the copy is held.
    std::optional<std::vector<T>> TakeBack() {
        if (!restore_)
            return std::nullopt;
        Restore restore = std::move(restore_);
        restore_ = nullptr;
        return restore();
    }

private:
    Restore restore_;
};

class Resource {
public:
    Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    virtual ~Resource();

    std::uint64_t Id() const { return id_; }
    // Bumped whenever the contents change, so back ends know to upload again.
    std::uint32_t Version() const { return version_; }

    using ReleaseListener = std::function<void(std::uint64_t id)>;
    static int AddReleaseListener(ReleaseListener listener);
    static void RemoveReleaseListener(int handle);

protected:
    void Touch() { ++version_; }

private:
    std::uint64_t id_;
    std::uint32_t version_ = 1;
};

}  // namespace Engine::Render
