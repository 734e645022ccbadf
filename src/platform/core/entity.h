#pragma once
// Every scene object and every component is an Entity: it owns one slot in the process-wide
// slot table, and a Handle is (slot, generation). Releasing a slot bumps its generation,
// so every handle to the released entity compares equal to none from then on.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace fb {

class Entity {
  public:
    Entity() = default;
    virtual ~Entity();
    // A copy is a new entity: it does not inherit the slot of the original.
    Entity(const Entity&) {}
    Entity& operator=(const Entity&) { return *this; }

    std::uint32_t slot() const { return m_slot; }
    std::uint32_t generation() const { return m_generation; }

  private:
    friend class SlotTable;
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;
};

class SlotTable {
  public:
    struct Id {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
    };

    // Gives the entity a slot. Slot 0 is never used: it is "none".
    static void bind(Entity& e);
    // Reserves a slot that is bound to an entity later (see bind_reserved).
    static Id reserve();
    static void bind_reserved(Entity& e, Id id);
    // Ends the entity's slot; handles to it are none from now on.
    static void release(Entity& e);
    static Entity* lookup(std::uint32_t slot, std::uint32_t generation) {
        if (slot == 0 || slot >= s_slots.size()) return nullptr;
        const Slot& s = s_slots[slot];
        return s.generation == generation ? s.entity : nullptr;
    }
    static std::size_t live_count();

    // While a remap is active (during instantiation), copying a handle to an entity of the
    // original hierarchy yields a handle to its counterpart in the copy.
    using Remap = std::unordered_map<std::uint32_t, Id>;
    static const Remap* active_remap() { return s_remap; }

    class RemapScope {
      public:
        explicit RemapScope(const Remap& remap) : m_previous(s_remap) { s_remap = &remap; }
        ~RemapScope() { s_remap = m_previous; }
        RemapScope(const RemapScope&) = delete;
        RemapScope& operator=(const RemapScope&) = delete;

      private:
        const Remap* m_previous;
    };

  private:
    struct Slot {
        Entity* entity = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t next_free = 0;
    };
    static Id allocate();
    static std::vector<Slot> s_slots;
    static std::uint32_t s_free_head;
    static std::size_t s_live;
    static const Remap* s_remap;
};

}  // namespace fb
