/*
 * Hands out slots from one static vector and recycles them through a free list linked by
 * next_free, where 0 ends the list. Allocation pops the head or else grows the vector, and release
 * pushes the slot back, so the last one freed is reused first. A reserved slot counts as live only
 * once it is bound.
 */
#include "platform/core/entity.h"

#include <cassert>

namespace fb {

std::vector<SlotTable::Slot> SlotTable::s_slots(1);  // slot 0 stands for "none"
std::uint32_t SlotTable::s_free_head = 0;
std::size_t SlotTable::s_live = 0;
const SlotTable::Remap* SlotTable::s_remap = nullptr;

Entity::~Entity() {
    if (m_slot != 0) SlotTable::release(*this);
}

SlotTable::Id SlotTable::allocate() {
    std::uint32_t index;
    if (s_free_head != 0) {
        index = s_free_head;
        s_free_head = s_slots[index].next_free;
    } else {
        index = static_cast<std::uint32_t>(s_slots.size());
        s_slots.push_back(Slot{});
    }
    s_slots[index].next_free = 0;
    return Id{index, s_slots[index].generation};
}

void SlotTable::bind(Entity& e) {
    assert(e.m_slot == 0 && "entity already has a slot");
    bind_reserved(e, allocate());
}

SlotTable::Id SlotTable::reserve() {
    return allocate();
}

void SlotTable::bind_reserved(Entity& e, Id id) {
    assert(id.slot != 0 && s_slots[id.slot].generation == id.generation &&
           !s_slots[id.slot].entity);
    s_slots[id.slot].entity = &e;
    e.m_slot = id.slot;
    e.m_generation = id.generation;
    ++s_live;
}

void SlotTable::release(Entity& e) {
    if (e.m_slot == 0) return;
    Slot& s = s_slots[e.m_slot];
    assert(s.entity == &e);
    s.entity = nullptr;
    // A handle holding (5, 1) fails lookup once slot 5 moves to generation 2, even after another
    // entity takes the slot.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // wrapped: 0 is reserved for "none"
    s.next_free = s_free_head;
    s_free_head = e.m_slot;
    e.m_slot = 0;
    e.m_generation = 0;
    --s_live;
}

std::size_t SlotTable::live_count() {
    return s_live;
}

}  // namespace fb
