#pragma once
// The keypad tab: a toy dial pad of 12 keys (1 2 3 / 4 5 6 / 7 8 9 / * 0 #) with three
// keyboards to switch between — phone (0), piano (1) and xylophone (2). A key plays its sound
// on the current keyboard, bounces ("key_scale") and lights the glow of its row
// ("keypad_effect"). Event popups open a keyboard with SetShowKeyboard.
//
// Each key object carries one face per keyboard, children "Face0", "Face1", "Face2"; showing
// a keyboard shows its panel in `keypad` and that face on every key.
//
// The keys are wired (a Button named with the key's decimal index, its click bound to
// ClickKey) once, when the keypad is first made active, and keyboard 0 is shown then unless
// a keyboard was chosen before: a SetShowKeyboard in the same frame that switches the tab on
// is kept. A key without a sound on the current keyboard plays nothing (logged). Registered as
// "KeyPad". Main thread only.
#include "call/AudioClipArray.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class KeyPad : public engine::Component {
public:
    static constexpr int kPhone = 0;
    static constexpr int kPiano = 1;
    static constexpr int kXylophone = 2;
    static constexpr int kKeysPerRow = 3;

    void SetShowKeyboard(int type);
    void ClickNextBtn();
    void ClickPrevBtn();
    void ClickKey(engine::Button& button);

    int Index() const { return index; }

    std::vector<engine::Handle<engine::GameObject>> keypad;
    std::vector<engine::Handle<engine::GameObject>> keys;
    std::vector<engine::Handle<engine::GameObject>> effect;
    std::vector<AudioClipArray> audioClips;
    engine::Handle<engine::GameObject> nextBtn;
    engine::Handle<engine::GameObject> prevBtn;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void WireKeys();
    void ShowKeyboard();
    int KeyboardCount() const;

    int index = 0;
    bool _keyboardChosen = false;
};
