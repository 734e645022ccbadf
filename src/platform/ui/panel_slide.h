#pragma once
// Slides its object's UiRect between a hidden and a shown anchored position, driven by one
// boolean parameter: true slides towards shown, false towards hidden, each over duration_s
// of game time (eased at both ends). Turning the parameter round midway slides back from
// where the panel is. The slide advances in the frame step, so it pauses while the object is
// inactive or the time scale is 0. A new slide starts hidden: at its start the rect is put at
// the hidden position, and a parameter set to true before then slides it in from there. The
// positions are the same in the portrait arrangement, when the rect has one (its anchors,
// pivot and size there stay its own).
//
// set_bool / get_bool keep any number of named flags (unknown names read false); only the
// one named by parameter() moves the panel.

#include <map>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace fb {

class PanelSlide : public ComponentOf<PanelSlide> {
  public:
    static constexpr std::string_view kTypeName = "PanelSlide";
    PanelSlide() = default;
    PanelSlide(std::string parameter, glm::vec2 hidden, glm::vec2 shown, float duration_s = 0.5f)
        : m_parameter(std::move(parameter)),
          m_hidden(hidden),
          m_shown(shown),
          m_duration_s(duration_s) {}

    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;

    const std::string& parameter() const { return m_parameter; }
    void set_parameter(std::string name) { m_parameter = std::move(name); }
    glm::vec2 hidden_position() const { return m_hidden; }
    glm::vec2 shown_position() const { return m_shown; }
    void set_positions(glm::vec2 hidden, glm::vec2 shown) {
        m_hidden = hidden;
        m_shown = shown;
    }
    float duration_s() const { return m_duration_s; }
    void set_duration_s(float seconds) { m_duration_s = seconds; }
    // 0 = hidden, 1 = shown (before easing).
    float progress() const { return m_progress; }

  protected:
    void on_start() override { apply(); }
    void on_frame() override;

  private:
    bool target() const { return get_bool(m_parameter); }
    void apply();

    std::string m_parameter = "Shown";
    glm::vec2 m_hidden{0.0f};
    glm::vec2 m_shown{0.0f};
    float m_duration_s = 0.5f;
    float m_progress = 0.0f;
    std::map<std::string, bool, std::less<>> m_flags;
};

}  // namespace fb
