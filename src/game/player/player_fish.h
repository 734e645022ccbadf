#pragma once
// PlayerFish: the player fish's vitals: the stamina bar (drained every fixed step, the death
// when it runs dry), growth and stamina gain for every bite, and the fish's own trigger
// contacts: power-ups, bacteria, level completion.

#include "platform/core/component.h"

namespace game {

class PlayerFish : public fb::ComponentOf<PlayerFish> {
public:
    static constexpr std::string_view kTypeName = "PlayerFish";
    static void declare_operations(fb::OperationTable& ops);

    static inline fb::Handle<PlayerFish> Instance;
    static void reset_class_wide();

    void ChangeFishScale();
    void Increase_Stamina();

protected:
    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_fixed_step() override;
    void on_contact_begin(fb::Collider& other) override;
};

// The platform's text of a boolean: "True" or "False".
inline const char* bool_text(bool b) { return b ? "True" : "False"; }

}  // namespace game
