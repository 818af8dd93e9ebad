// Main: taps on the lists (item, download-all, play-all) and the download queue.
#include "call/Main.h"

#include "catalog/Category.h"
#include "catalog/Character.h"
#include "catalog/CharacterManager.h"
#include "core/Constants.h"
#include "persist/SaveManager.h"
#include "core/VxFunction.h"
#include "platform/NetworkCheck.h"
#include "platform/VxInterpreter.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

// Lets one tap through, then refuses others until ButtonPressReset runs. Asking already takes the
// slot, so callers test IsBusy first: a tap refused as busy doesn't block the next one.
bool Main::Debounce() {
    if (isButtonPress) return false;
    isButtonPress = true;
    // The method is invoked by its name, so renaming it means changing this string too.
    Invoke("ButtonPressReset", 1);
    return true;
}

void Main::ButtonPressReset() {
    isButtonPress = false;
    engine::log::Info("INVOKE == ButtonPressReset");
}

void Main::ClickItem(Character& content) {
    if (IsBusy() || !Debounce()) return;
    // The order of the tests decides what a tap means: a content on the device plays, a queued one
    // is cancelled, and one that is neither downloads after the network check.
    if (content.IsAlreadyDownloaded()) {
        SetPlayQueueList(ContentsOf(*CategoryOf(content)), content,
                         content.Type() == VxNetwork::CategoryType::CALL);
        ShowPhoneContents(playQueue.Current());
        return;
    }
    // Taking a content out of the queue needs no network.
    if (downloadQueue.Contains(content)) {
        CancelDownload(content);
        return;
    }
    // Runs after the probe answers and holds the content by reference, so the content has to
    // outlive the check.
    WhenNetworkChecked([&content](Main& self, bool reachable) {
        if (!reachable) return self.ShowNoNetwork();
        self.DownloadOne(content);
    });
}

void Main::DownloadOne(Character& content) {
    // Checked again because the content may have been queued or downloaded while the network probe
    // ran.
    if (downloadQueue.Contains(content) || content.IsAlreadyDownloaded()) return;
    if (Category* category = CategoryOf(content)) {
        category->SetIsDownloading(true);
        ShowCancelAll(*category, true);
    }
    VxInterpreter::Instance().ShowToast(Constants::_startDownload);
    QueueDownload(content);
    downloadQueue.StartNext();
}

void Main::ClickAllDownload(Category& category) {
    if (IsBusy() || !Debounce()) return;
    if (GetAllDownloadStatus(category)) return;
    // The same button toggles: while the category is marked as downloading, a tap cancels instead
    // of queueing.
    if (category.IsDownloading()) {
        category.SetIsDownloading(false);
        ShowCancelAll(category, false);
        // Last first, so that taking out the running head starts none of the others.
        const std::vector<Character*>& contents = ContentsOf(category);
        for (auto content = contents.rbegin(); content != contents.rend(); ++content)
            if (!(*content)->IsAlreadyDownloaded() && downloadQueue.Contains(**content)) CancelDownload(**content);
        return;
    }
    WhenNetworkChecked([&category](Main& self, bool reachable) {
        if (!reachable) return self.ShowNoNetwork();
        category.SetIsDownloading(true);
        self.ShowCancelAll(category, true);
        VxInterpreter::Instance().ShowToast(Constants::_startDownload);
        // Contents queued earlier by single taps are refused by Enqueue, so they keep their place
        // and their sign.
        for (Character* content : self.ContentsOf(category))
            if (!content->IsAlreadyDownloaded()) self.QueueDownload(*content);
        // Called once after the loop; it does nothing if a download from this or another category
        // is already running.
        self.downloadQueue.StartNext();
    });
}

void Main::ClickPlayAll(Category& category) {
    if (IsBusy() || !Debounce()) return;
    const bool calls = category.Type() == VxNetwork::CategoryType::CALL;
    const std::vector<Character*>& contents = ContentsOf(category);
    bool anyDownloaded = false;
    for (const Character* content : contents) anyDownloaded = anyDownloaded || content->IsAlreadyDownloaded();
    if (!anyDownloaded) {
        VxFunction::ShowCommonPopup(mainPanel.Get(), calls ? Constants::_repeatCall : Constants::_repeatPlay,
                                    calls ? Constants::_repeatCallNotDownloadInfo : Constants::_repeatSongNotDownloadInfo,
                                    nullptr, nullptr, 1);
        return;
    }
    // With this setting on, play starts without the explaining popup.
    if (SaveManager::Instance().GetIsShowStraightCall()) return StartContinuous(category);
    // The popup's callbacks may fire after this screen is gone, so they hold a handle and check
    // it.
    const engine::Handle<Main> self(this);
    VxFunction::ShowCommonPopup(
        mainPanel.Get(), calls ? Constants::_repeatCall : Constants::_repeatPlay,
        calls ? Constants::_repeatCallInfo : Constants::_repeatSongInfo,
        [self, &category] {
            if (Main* main = self.Get()) main->StartContinuous(category);
        },
        [self, &category] {
            // This choice saves the setting and then starts playing as well; it isn't a cancel.
            SaveManager::Instance().SetShowStraightCallInfo(true);
            SaveManager::Instance().Save();
            if (Main* main = self.Get()) main->StartContinuous(category);
        },
        2, ConfirmBtnState::NORMAL, CancelBtnState::NOSEE);
}

void Main::StartContinuous(Category& category) {
    // Tested again because a call or song may have begun while the popup was open. When
    // SetContinuous returns false, nothing plays.
    if (IsBusy() || !playQueue.SetContinuous(ContentsOf(category))) return;
    ShowPhoneContents(playQueue.Current());
}

// Only queues and paints the sign; the caller has to call StartNext afterwards. A duplicate is
// left unpainted, so a running item keeps its progress.
void Main::QueueDownload(Character& content) {
    if (!downloadQueue.Enqueue(content)) return;
    ShowQueued(content);
}

void Main::CancelDownload(Character& content) {
    // Read first, because Remove at the end moves the running pointer on.
    const bool running = downloadQueue.Running() == &content;
    if (Category* category = CategoryOf(content)) {
        bool othersQueued = false;
        for (Character* other : ContentsOf(*category))
            othersQueued = othersQueued || (other != &content && downloadQueue.Contains(*other));
        // The category leaves its downloading state only with its last queued content. With A, B
        // and C queued, cancelling B changes nothing here, since A and C remain.
        if (!othersQueued) {
            category->SetIsDownloading(false);
            ShowCancelAll(*category, false);
        }
    }
    // The transfer is stopped before Remove, which starts the next head at once; the other way
    // round, two downloads would overlap.
    if (running) content.CancelDownloading();
    // Otherwise a later download of the same content would ring a call the user had given up.
    if (callAfterDownload == content.Id()) callAfterDownload.reset();
    ShowNotDownloaded(content);
    downloadQueue.Remove(content);
}

void Main::StartDownload(Character& content) {
    // Painted before the download begins, so a first report isn't overwritten by zero.
    ShowProgress(content, 0);
    const engine::Handle<Main> self(this);
    CharacterManager::Instance().StartDownloading(
        [self](Character* item, float progress, float unzipProgress, bool) {
            if (Main* main = self.Get()) main->OnDownloadReport(item, progress, unzipProgress);
        },
        {&content});
}

void Main::OnDownloadReport(Character* content, float progress, float unzipProgress) {
    if (!content) return;
    // The outcome is read from the content itself, so a report of values taken just before the
    // unpacking ended is not mistaken for a failure.
    const bool ended = !content->IsDownloading() && !content->IsUnzipping();
    if (ended) content->TakeUnzipOutcome();
    // By the time this returns Completed or Failed, the next head has already been started.
    // Ignored leaves the list alone, so a late report can't paint progress over a cancelled item.
    switch (downloadQueue.Report(*content, ended, content->IsAlreadyDownloaded())) {
        case DownloadQueue::Outcome::Ignored:
            return;
        case DownloadQueue::Outcome::Progress:
            // Transfer and unpacking both at 1.0 would show a full bar while the content is still
            // busy; the cap holds it at 0.99 until Completed repaints the item.
            ShowProgress(*content, std::min(DownloadQueue::ShownProgress(progress, unzipProgress), 0.99f));
            return;
        case DownloadQueue::Outcome::Completed:
            engine::log::Info("Download complete: {0}", content->Id());
            PaintItem(*content);
            AllDownloadCheck2(*content);
            if (callAfterDownload == content->Id()) {
                // Cleared before ringing, so the request is used up once.
                callAfterDownload.reset();
                RingWhenFree(content->Id());
            }
            return;
        case DownloadQueue::Outcome::Failed:
            engine::log::Warning("Download failed: {0}", content->Id());
            ShowNotDownloaded(*content);
            VxInterpreter::Instance().ShowToast(Constants::_downloadFailed, VxInterpreter::kToastLong);
            AllDownloadCheck2(*content);
            // A call that waited for this download is dropped, not kept for a later try.
            if (callAfterDownload == content->Id()) callAfterDownload.reset();
            return;
    }
}

void Main::WhenNetworkChecked(std::function<void(Main&, bool)> then) {
    // Stored before the probe starts, so its answer finds the callback waiting. It is a list
    // because several taps can wait for an answer together.
    afterNetworkCheck.push_back(std::move(then));
    networkCheck->Start();
}

void Main::ShowNoNetwork() {
    VxFunction::ShowCommonPopup(mainPanel.Get(), Constants::_info, Constants::_noNetwork, nullptr, nullptr, 1);
}
