#pragma once
// The song player behind OrbiPlayerManager: a scene object, one shared instance. This base does
// nothing; a platform's player derives from it, plays the file it is given and passes its
// loaded and ended reports on to the two actions (from whatever thread it reports on).
//
// Registered as "OrbiPlayerBase". Main thread only, except the reports.
#include "call/ResultOrbiEventArgs.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <functional>
#include <mutex>
#include <string>

class OrbiPlayerBase : public engine::Component {
public:
    using LoadedAction = std::function<void(const ResultOrbiLoadedEventArgs&)>;
    using ResultAction = std::function<void(const ResultOrbiEventArgs&)>;

    // The shared player: one placed in the loaded scenes, else this platform's player (made on
    // first use).
    static OrbiPlayerBase* Instance();

    virtual void Init() {}
    virtual void PlayContents(const std::string& /*filePath*/) {}
    virtual void Release() {}
    // Ends the song that plays, without a report.
    virtual void Stop() {}

    // Stores the actions the reports go to (empty ones drop them).
    void SetAction(LoadedAction loadedAction, ResultAction resultAction);

protected:
    // The player's handlers of its reports: pass each on to its action when set. Any thread.
    void OnLoadedResult(const ResultOrbiLoadedEventArgs& args);
    void OnResult(const ResultOrbiEventArgs& args);

    static inline engine::Handle<OrbiPlayerBase> singleton;

private:
    std::mutex actionsLock_;  // the actions are read on the reporting thread
    ResultAction resultAction;
    LoadedAction resultLoadedAction;
};
