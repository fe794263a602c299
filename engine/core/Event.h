#pragma once
// Callback list with subscription by identity: an object plus a member function, or an
// owner plus a callable. Raising calls a snapshot in subscription order; with no subscriber
// it does nothing. Unsubscribing removes the most recent matching entry, so subscribing the
// same handler twice needs two removals.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    template <class T, class C>
    void Subscribe(T* obj, void (C::*method)(Args...)) {
        Entry e{obj, KeyOf(method), [obj, method](Args... a) { (obj->*method)(a...); }};
        Mutable().push_back(std::move(e));
    }
    template <class T, class C>
    void Unsubscribe(T* obj, void (C::*method)(Args...)) {
        RemoveLast(obj, KeyOf(method));
    }
    // Callable subscription owned by `owner`, told apart by `tag` (0 by default).
    void Subscribe(const void* owner, Fn fn, int tag = 0) {
        Key k{};
        std::memcpy(k.data(), &tag, sizeof(tag));
        k[sizeof(k) - 1] = 1;  // never equal to a member-function key of the same owner
        Mutable().push_back(Entry{owner, k, std::move(fn)});
    }
    void Unsubscribe(const void* owner, int tag = 0) {
        Key k{};
        std::memcpy(k.data(), &tag, sizeof(tag));
        k[sizeof(k) - 1] = 1;
        RemoveLast(owner, k);
    }
    // Removes every entry of an owner (member or callable).
    void UnsubscribeAll(const void* owner) {
        if (!entries_)
            return;
        auto& v = Mutable();
        std::erase_if(v, [owner](const Entry& e) { return e.target == owner; });
    }
    void Clear() { entries_.reset(); }

    void Raise(Args... args) const {
        if (!entries_ || entries_->empty())
            return;
        // Holding the list keeps it alive and unchanged while subscribers (un)subscribe:
        // any change during the raise makes a copy (copy on write).
        std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
        for (const Entry& e : *snapshot)
            e.fn(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    std::size_t Count() const { return entries_ ? entries_->size() : 0; }
    bool HasSubscribers() const { return Count() > 0; }

private:
    using Key = std::array<unsigned char, 24>;
    struct Entry {
        const void* target;
        Key key;
        Fn fn;
    };

    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) < sizeof(Key), "member pointer too large");
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    std::vector<Entry>& Mutable() {
        if (!entries_)
            entries_ = std::make_shared<std::vector<Entry>>();
        else if (entries_.use_count() > 1)
            entries_ = std::make_shared<std::vector<Entry>>(*entries_);
        return *entries_;
    }
    void RemoveLast(const void* target, const Key& key) {
        if (!entries_)
            return;
        for (std::size_t i = entries_->size(); i-- > 0;) {
            const Entry& e = (*entries_)[i];
            if (e.target == target && e.key == key) {
                auto& v = Mutable();
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::shared_ptr<std::vector<Entry>> entries_;
};

}  // namespace Engine
