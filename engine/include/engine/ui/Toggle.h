#pragma once
// An on/off control: a click flips it while interactable; `graphic` (a check mark, a page
// indicator) is enabled exactly while it is on. In a ToggleGroup at most one toggle is on:
// turning one on turns the others off, and a click does not turn the on one off unless the
// group allows that. Registered as "Toggle" (fields "isOn", "interactable", "graphic",
// "group", "onValueChanged" with the new value) and "ToggleGroup" (field "allowSwitchOff");
// main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/templates/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace engine {

class ToggleGroup;

class Toggle : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    Handle<Graphic> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void JoinGroup();
    void LeaveGroup();

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

private:
    friend class Toggle;
    // Turns every other enabled toggle of the group off.
    void TurnOn(const Toggle& toggle);

    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
