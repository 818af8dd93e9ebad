#include "call/OrbiPlayerResultListener.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

template <class Args>
template <class Change>
void OrbiPlayerResultListener::EventList<Args>::Replace(Change change) {
    std::shared_ptr<const List> replaced;  // released outside the lock: it may hold the last copy of a handler
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(*handlers_);
    change(*next);
    replaced = std::exchange(handlers_, std::move(next));
}

template <class Args>
std::shared_ptr<const typename OrbiPlayerResultListener::EventList<Args>::List>
OrbiPlayerResultListener::EventList<Args>::Current() const {
    std::lock_guard lock(mutex_);
    return handlers_;
}

template <class Args>
OrbiPlayerResultListener::HandlerId OrbiPlayerResultListener::EventList<Args>::Add(Handler handler) {
    const HandlerId id{++lastId_};
    Replace([&](List& list) { list.push_back({id.value, handler}); });
    return id;
}

template <class Args>
void OrbiPlayerResultListener::EventList<Args>::Remove(HandlerId id) {
    Replace([&](List& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& entry) { return entry.id == id.value; }),
                   list.end());
    });
}

template <class Args>
bool OrbiPlayerResultListener::EventList<Args>::Raise(const Args& args) const {
    const std::shared_ptr<const List> list = Current();
    if (list->empty()) return false;
    for (const Entry& entry : *list) entry.handler(args);
    return true;
}

OrbiPlayerResultListener::HandlerId OrbiPlayerResultListener::AddEventLoadedResult(
    std::function<void(const ResultOrbiLoadedEventArgs&)> handler) {
    return eventLoadedResult.Add(std::move(handler));
}

void OrbiPlayerResultListener::RemoveEventLoadedResult(HandlerId id) { eventLoadedResult.Remove(id); }

OrbiPlayerResultListener::HandlerId OrbiPlayerResultListener::AddEventResult(
    std::function<void(const ResultOrbiEventArgs&)> handler) {
    return eventResult.Add(std::move(handler));
}

void OrbiPlayerResultListener::RemoveEventResult(HandlerId id) { eventResult.Remove(id); }

void OrbiPlayerResultListener::onLoaded(bool success, const std::string& errorMessage) {
    if (!eventLoadedResult.Raise({success, errorMessage})) engine::log::Warning("_eventLoadedResult!!!!!!!");
}

void OrbiPlayerResultListener::onResult(bool endPlay, const std::string& errorMessage) {
    if (!eventResult.Raise({endPlay, errorMessage})) engine::log::Warning("_eventResult!!!!!!!");
}
