#pragma once
// The process's own heap, as the system sees it.

namespace Engine::Memory {

// Hands the allocator's unused pages back to the system. A level load leaves holes (its
// temporaries, copies dropped after upload) that the running game does not fill again;
// without this they stay resident. False where the allocator cannot do it.
bool TrimHeap();

}  // namespace Engine::Memory
