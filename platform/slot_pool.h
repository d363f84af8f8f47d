#pragma once
// Slots with generations, behind the value handles of the physics world and
// the renderer: a freed slot bumps its generation, so every handle to what it
// held turns stale and is refused instead of followed.
#include <cstdint>
#include <vector>

namespace host {

/// `Handle` is any {index, generation} pair whose generation 0 means "none".
/// Freed slots are reused last-freed first.
template <typename T>
struct SlotPool {
  struct Slot {
    std::uint32_t generation = 1;
    bool alive = false;
    T value;
  };
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeList;

  /// A live slot holding a fresh T; returns its index.
  std::uint32_t Allocate() {
    std::uint32_t index;
    if (!freeList.empty()) {
      index = freeList.back();
      freeList.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.emplace_back();
    }
    slots[index].alive = true;
    slots[index].value = T{};
    return index;
  }
  /// Marks the slot dead (handles stale from now on); Release frees it.
  void Kill(std::uint32_t index) {
    slots[index].alive = false;
    const std::uint32_t next = slots[index].generation + 1;
    slots[index].generation = next == 0 ? 1 : next;
  }
  void Release(std::uint32_t index) {
    slots[index].value = T{};
    freeList.push_back(index);
  }
  /// Kill and Release at once.
  void Free(std::uint32_t index) {
    Kill(index);
    Release(index);
  }
  /// The handle of a live slot.
  template <typename Handle>
  Handle HandleOf(std::uint32_t index) const {
    Handle id;
    id.index = index;
    id.generation = slots[index].generation;
    return id;
  }
  /// What a handle names, or null when it is none or stale.
  template <typename Handle>
  T* Get(Handle id) {
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    Slot& slot = slots[id.index];
    return slot.alive && slot.generation == id.generation ? &slot.value : nullptr;
  }
  template <typename Handle>
  const T* Get(Handle id) const {
    return const_cast<SlotPool*>(this)->Get(id);
  }
  int Count() const {
    int n = 0;
    for (const auto& s : slots) n += s.alive ? 1 : 0;
    return n;
  }
};

}  // namespace host
