#pragma once
// The song player of an Android device: the maker's native player
// (com.brelin.orbiplayer.OrbiPlayerHelper) through the engine's Java bridge. The native player
// reports through a Java proxy of its listener interface (com.brelin.orbiplayer.
// OrbiPlayerResultListener), in either of its forms: plain arguments (onLoaded(success,
// errorMessage), onResult(endPlay, errorMessage)) or one data object whose fields "_success" /
// "_endPlay" and "_errorMessage" are read by name. The reports go to the result listener on the
// native player's thread.
//
// Made on first use on a scene object "AndroidOrbiPlayer" kept across scene loads (log
// "AndroidOrbiPlayer Instance!!!"); the native player is made when the component is. Without
// the bridge, or when the native player cannot be made, every operation logs and does
// nothing. Registered as "AndroidOrbiPlayer". Main thread only, except the reports.
#include "call/OrbiPlayerBase.h"
#include "call/OrbiPlayerResultListener.h"

#include "engine/java/JavaValue.h"

#include <memory>
#include <string>

class AndroidOrbiPlayer : public OrbiPlayerBase {
public:
    static constexpr const char* kHelperClass = "com.brelin.orbiplayer.OrbiPlayerHelper";
    static constexpr const char* kListenerInterface = "com.brelin.orbiplayer.OrbiPlayerResultListener";

    static AndroidOrbiPlayer& Instance();

    void Init() override;
    void PlayContents(const std::string& contentsPath) override;
    void Release() override;

protected:
    void Awake() override;

private:
    // The native player, if made.
    engine::java::Object instance;
    std::shared_ptr<OrbiPlayerResultListener> resultListener;
    engine::java::Object _nativeListener;  // the Java proxy handed to the native player
    OrbiPlayerResultListener::HandlerId _loadedHandler;
    OrbiPlayerResultListener::HandlerId _resultHandler;
};
