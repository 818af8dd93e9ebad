/*
 * Keeps an on/off state in step with a mark graphic, a group and listeners. Changes of the state
 * run through Set, which updates the mark, lets the group turn its other toggles off, then tells
 * the listeners. The group does so through SetIsOn, which leads back into Set for each of those
 * toggles. A toggle is listed in its group only while enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace engine {
namespace {

const ComponentRegistration<Toggle> kToggle("Toggle", [](TypeBuilder<Toggle>& type) {
    type.FieldSetter("isOn",
                     [](Toggle& toggle, const FieldValue& value, std::string& error) {
                         bool on = false;
                         if (!FieldConverter<bool>::From(value, on, error)) return false;
                         // Loading a value moves the mark and the group along, but doesn't invoke
                         // this toggle's onValueChanged.
                         toggle.SetIsOnWithoutNotify(on);
                         return true;
                     })
        .Field("interactable", &Toggle::interactable)
        .Field("graphic", &Toggle::graphic)
        .FieldSetter("group",
                     [](Toggle& toggle, const FieldValue& value, std::string& error) {
                         Handle<ToggleGroup> group;
                         if (!FieldConverter<Handle<ToggleGroup>>::From(value, group, error)) return false;
                         // SetGroup moves the membership too, which storing the handle alone
                         // wouldn't.
                         toggle.SetGroup(group.Get());
                         return true;
                     })
        .Field("onValueChanged", &Toggle::onValueChanged);
});

const ComponentRegistration<ToggleGroup> kToggleGroup("ToggleGroup", [](TypeBuilder<ToggleGroup>& type) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
});

}  // namespace

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

// Listeners run last, when this toggle and its group are settled. Turning off skips the group,
// which ends the recursion through TurnOn.
void Toggle::Set(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(on);
    if (on && group_ && IsActiveAndEnabled()) group_->TurnOn(*this);
    if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Joining the same group again would list the toggle twice.
    if (group_.Get() == group) return;
    const bool member = IsActiveAndEnabled();
    // LeaveGroup works on group_, so it must run before the handle changes. A disabled toggle just
    // stores the group and joins it in OnEnable.
    if (member) LeaveGroup();
    group_ = group;
    if (member) JoinGroup();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!interactable) return;
    // A click can't switch off the toggle that is on unless the group allows having none on.
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(isOn_);
    JoinGroup();
}

void Toggle::OnDisable() { LeaveGroup(); }

void Toggle::JoinGroup() {
    if (!group_) return;
    group_->toggles_.emplace_back(*this);
    // The last toggle to join while on wins.
    if (isOn_) group_->TurnOn(*this);
}

// Clears out entries of destroyed toggles as well.
void Toggle::LeaveGroup() {
    if (ToggleGroup* group = group_.Get())
        std::erase_if(group->toggles_, [&](const Handle<Toggle>& entry) { return !entry || entry.Get() == this; });
}

void ToggleGroup::TurnOn(const Toggle& toggle) {
    // A copy: listeners of the toggles turned off may change the group.
    const std::vector<Handle<Toggle>> toggles = toggles_;
    // Handles are resolved one at a time because a listener called earlier in the loop may have
    // destroyed a later toggle.
    for (const Handle<Toggle>& entry : toggles)
        if (Toggle* other = entry.Get(); other && other != &toggle && other->IsOn()) other->SetIsOn(false);
}

}  // namespace engine

