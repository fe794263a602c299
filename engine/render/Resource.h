#pragma once
// Identity for GPU-backed resources (meshes, textures). A back end uploads a resource the
// first time it sees it and keys its copy by Id(); when the resource dies, every listening
// back end hears about it and frees its copy on its own thread at the next frame.
#include <cstdint>
#include <functional>

namespace Engine::Render {

// Whether a resource's CPU copy may go once a back end holds the same bytes (see Mesh and
// Texture): a dropped copy is read back from the back end when something asks for it.
enum class CpuCopy { ReleaseWhenUploaded, Keep };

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
