/*
 * Runs a set of keys whose sounds and faces depend on the keyboard currently chosen. Awake wires
 * the keys and shows the first keyboard; the next and previous buttons and outside callers all go
 * through SetShowKeyboard, which checks the number before it is stored. A click finds its key by
 * the object's name, then uses key and keyboard together to pick the sound. Animators stay off
 * until a click plays them.
 */
#include "call/KeyPad.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetFields.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

#include <charconv>
#include <string>

namespace {
const engine::ValueTypeRegistration<AudioClipArray> kAudioClipArray("AudioClipArray", [](auto& type) {
    type.Field("map", &AudioClipArray::map);
});
const engine::ComponentRegistration<KeyPad> kKeyPad("KeyPad", [](auto& type) {
    type.Operation("SetShowKeyboard", &KeyPad::SetShowKeyboard)
        .Operation("ClickNextBtn", &KeyPad::ClickNextBtn)
        .Operation("ClickPrevBtn", &KeyPad::ClickPrevBtn)
        .Field("keypad", &KeyPad::keypad)
        .Field("keys", &KeyPad::keys)
        .Field("effect", &KeyPad::effect)
        .Field("audioClips", &KeyPad::audioClips)
        .Field("nextBtn", &KeyPad::nextBtn)
        .Field("prevBtn", &KeyPad::prevBtn);
});

constexpr const char* kKeyScale = "key_scale";
constexpr const char* kKeypadEffect = "keypad_effect";

void SwitchOffAnimator(const engine::Handle<engine::GameObject>& object) {
    if (object)
        if (engine::Animator* anim = object->GetComponent<engine::Animator>()) anim->SetEnabled(false);
}

// Enables the object's animator afresh and plays `state` from the start.
void PlayFromStart(engine::GameObject& object, const char* state) {
    engine::Animator* anim = object.GetComponent<engine::Animator>();
    if (!anim) return;
    // OnEnable left the animator off, so it has to be switched on before anything can play.
    anim->SetEnabled(true);
    anim->Rebind();
    anim->Play(state, -1, 0);
}
}  // namespace

void KeyPad::Awake() {
    WireKeys();
    // SetShowKeyboard can run before Awake; its choice must not be reset to the phone here.
    if (!_keyboardChosen) index = kPhone;
    ShowKeyboard();
}

void KeyPad::WireKeys() {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        engine::GameObject* key = keys[k].Get();
        if (!key) continue;
        // ClickKey reads this name back as the key's index, so renaming a key later breaks its
        // click.
        key->SetName(std::to_string(k));
        engine::Button* button = key->GetComponent<engine::Button>();
        if (!button) button = &key->AddComponent<engine::Button>();
        button->onClick.AddListener(engine::Bind(engine::Handle<KeyPad>(this), [button = engine::Handle<engine::Button>(button)](KeyPad& pad) {
            if (button) pad.ClickKey(*button);
        }));
        // Each key has its own source, which ClickKey looks up on the clicked object.
        if (!key->GetComponent<engine::AudioSource>()) key->AddComponent<engine::AudioSource>();
    }
}

void KeyPad::OnEnable() {
    engine::log::Info("OnEnable");
    for (const auto& key : keys) SwitchOffAnimator(key);
    for (const auto& glow : effect) {
        SwitchOffAnimator(glow);
        // A glow lit when the tab was left would otherwise still show on return.
        if (glow) glow->SetActive(false);
    }
    SwitchOffAnimator(nextBtn);
    SwitchOffAnimator(prevBtn);
}

// At least 1 even without panels, since the next and previous buttons use it as a divisor.
int KeyPad::KeyboardCount() const { return keypad.empty() ? 1 : static_cast<int>(keypad.size()); }

void KeyPad::SetShowKeyboard(int type) {
    if (type < 0 || type >= KeyboardCount()) {
        engine::log::Warning("SetShowKeyboard: there is no keyboard {0} (0 to {1}); the keypad stays on {2}", type,
                             KeyboardCount() - 1, index);
        return;
    }
    index = type;
    _keyboardChosen = true;
    ShowKeyboard();
}

void KeyPad::ShowKeyboard() {
    for (std::size_t i = 0; i < keypad.size(); ++i)
        if (keypad[i]) keypad[i]->SetActive(static_cast<int>(i) == index);
    // Keyboard 1 shows "Face1" on every key and hides the other faces; children whose names don't
    // start with "Face" are left alone.
    const std::string face = "Face" + std::to_string(index);
    for (const auto& key : keys) {
        if (!key) continue;
        for (engine::GameObject* child : key->Children())
            if (child->Name().starts_with("Face")) child->SetActive(child->Name() == face);
    }
}

void KeyPad::ClickNextBtn() {
    if (nextBtn) PlayFromStart(*nextBtn, kKeyScale);
    SetShowKeyboard((index + 1) % KeyboardCount());
}

void KeyPad::ClickPrevBtn() {
    if (prevBtn) PlayFromStart(*prevBtn, kKeyScale);
    // Adding the count first keeps the value from going negative: from 0 with three keyboards, (0
    // + 3 - 1) % 3 is 2.
    SetShowKeyboard((index + KeyboardCount() - 1) % KeyboardCount());
}

void KeyPad::ClickKey(engine::Button& button) {
    const std::string& name = button.Name();
    int k = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), k);
    // The whole name must be a number: "7" passes, while "7b" stops early and an empty name fails
    // to parse.
    if (error != std::errc{} || end != name.data() + name.size() || k < 0) {
        engine::log::Warning("ClickKey: the key \"{0}\" is not named with its index", name);
        return;
    }
    engine::log::Info("ClickKey!!!! == {0}", k / kKeysPerRow);

    const std::size_t key = static_cast<std::size_t>(k);
    const std::size_t board = static_cast<std::size_t>(index);
    // There may be fewer sound sets than keyboards, and fewer clips than keys; both cases end as a
    // null sound.
    const AudioClipArray* sounds = board < audioClips.size() ? &audioClips[board] : nullptr;
    const std::shared_ptr<const engine::AudioClip> sound = sounds && key < sounds->map.size() ? sounds->map[key] : nullptr;
    if (!sound) {
        engine::log::Warning("ClickKey: keyboard {0} has no sound for key {1}; nothing plays", index, k);
    } else if (engine::AudioSource* source = button.GetGameObject().GetComponent<engine::AudioSource>()) {
        source->clip = sound;
        source->PlayOneShot(sound);
    }

    // Runs with or without a sound, so a silent key still bounces and lights its row.
    PlayFromStart(button.GetGameObject(), kKeyScale);
    for (const auto& glow : effect)
        if (glow) glow->SetActive(false);
    // Key 7 gives 7 / 3 = 2, the third row. A row without a glow object is skipped.
    const std::size_t row = key / kKeysPerRow;
    if (row < effect.size() && effect[row]) {
        effect[row]->SetActive(true);
        PlayFromStart(*effect[row], kKeypadEffect);
    }
}
