/*
 * Builds the content server's answers as JSON text from a Plan. Each answer function fills a JSON
 * value and hands it to Envelope, which adds the status and turns it into text. Calls and songs
 * share ContentsResult and differ only in their lists and type word. The path functions give paths
 * relative to the file tree, and FileAddress turns such a path into the address put in an answer.
 * Package versions and sizes come in from the caller, so the packages have to be measured before
 * the contents and songs answers are made.
 */
#include "Answers.h"

#include "Random.h"
#include "Texts.h"
#include "core/ApplicationConstants.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace contentkit {
namespace {

using Json = nlohmann::ordered_json;

// 2024-01-01 00:00 UTC in milliseconds, and one day.
constexpr std::int64_t kModified = 1704067200000;
// Dates in the answers are whole days after kModified: 14 days add 1209600000 and give
// 1705276800000, the start of 15 January 2024 UTC. Sums of this size need 64 bits.
constexpr std::int64_t kDay = 86400000;

// ordered_json keeps keys in the order they are inserted, so "status" is printed before "result"
// and the other keys appear as written in the code.
std::string Envelope(Json result) {
    const Json answer = {{"status", 0}, {"result", std::move(result)}};
    return answer.dump(2) + "\n";
}

Json Agreement(const char* type, const std::string& body) { return Json{{"type", type}, {"body", body}}; }

template <class Content>
Json ContentsResult(const std::vector<Content>& contents, const std::vector<CategoryPlan>& categories, const char* type,
                    const std::map<std::string, PackageFacts>& packages) {
    // Starts as an explicit array so that an empty plan gives [] and not null; `groups` below does
    // the same.
    Json list = Json::array();
    for (const Content& content : contents) {
        // A content without an entry in `packages` is still listed, with 0 for both its file
        // version and its size.
        const auto facts = packages.find(content.id);
        list.push_back(Json{{"id", content.id},
                            {"name", content.name},
                            {"type", type},
                            {"test", "n"},
                            {"colorImage", FileAddress(ThumbnailPath(content.id, false))},
                            {"grayImage", FileAddress(ThumbnailPath(content.id, true))},
                            {"file", FileAddress(PackagePath(content.id))},
                            {"fileVersion", facts == packages.end() ? 0 : facts->second.fileVersion},
                            {"size", facts == packages.end() ? 0 : facts->second.size}});
    }
    Json groups = Json::array();
    for (const CategoryPlan& category : categories)
        groups.push_back(Json{{"id", category.id},
                              {"name", category.name},
                              {"type", type},
                              {"test", "n"},
                              {"colorImage", FileAddress(CategoryThumbnailPath(category.id, false))},
                              {"downImage", FileAddress(CategoryThumbnailPath(category.id, true))},
                              {"contents", category.contents}});
    return Json{{"contents", std::move(list)}, {"category", std::move(groups)}};
}

}  // namespace

std::string FileAddress(const std::string& path) { return std::string(kBaseToken) + "/files/" + path; }

std::string PackagePath(const std::string& contentId) { return "packages/" + contentId + ".zip"; }
std::string ResourcePackagePath() { return "resource/resource.zip"; }
// ThumbnailPath("dalbo_01", true) gives "thumbs/dalbo_01_gray.png"; without the flag the suffix is
// left out.
std::string ThumbnailPath(const std::string& id, bool grey) { return "thumbs/" + id + (grey ? "_gray" : "") + ".png"; }
// Category pictures have a folder of their own, so a category and a content with the same id do
// not share a file.
std::string CategoryThumbnailPath(const std::string& categoryId, bool down) {
    return "thumbs/category/" + categoryId + (down ? "_down" : "") + ".png";
}
std::string CategoryEventPicturePath() { return "events/category.png"; }
std::string KeypadEventPicturePath() { return "events/keypad.png"; }
std::string NoticePagePath() { return "pages/notice.html"; }
std::string FaqPagePath() { return "pages/faq.html"; }
std::string StorePagePath() { return "pages/store.html"; }

// Takes the second call category when there are at least two, otherwise the first. The plan must
// hold at least one, since index 0 is read without a check. The reference points into `plan` and
// is valid only as long as that is.
const CategoryPlan& EventCategory(const Plan& plan) {
    return plan.callCategories[plan.callCategories.size() >= 2 ? 1 : 0];
}

std::string TermsAnswer() { return Envelope(Agreement("terms", TermsBody())); }

std::string PrivacyAnswer() { return Envelope(Agreement("privacy", PrivacyBody())); }

std::string VersionAnswer(const Plan& plan, const std::string& resourceVersion) {
    // The number is drawn from the plan's seed under its own label, "dcode".
    Random random(plan.seed, "dcode");
    char dcode[16];
    // The remainder has at most eight digits and is padded with zeros: 1234567 becomes
    // "DB01234567". That is ten characters and the terminator, which fit the buffer of 16.
    std::snprintf(dcode, sizeof dcode, "DB%08d", static_cast<int>(random.Next() % 100000000));
    // The event's title and its value both come from this one category, so the text shown and the
    // id it leads to agree.
    const CategoryPlan& category = EventCategory(plan);
    const Json events = Json::array({
        Json{{"id", 1},
             {"title", category.name + "에 새 통화가 왔어요"},
             {"type", "category"},
             {"value", category.id},
             {"modified_date", kModified + 14 * kDay},
             {"image", FileAddress(CategoryEventPicturePath())}},
        Json{{"id", 2},
             {"title", "피아노 건반으로 연주해 볼까요?"},
             {"type", "keypad"},
             {"value", "piano"},
             {"modified_date", kModified + 7 * kDay},
             {"image", FileAddress(KeypadEventPicturePath())}},
    });
    // Used for "lastVer" and inside the description, so the two cannot name different versions.
    const std::string version = ApplicationConstants::GetVersion();
    // "terms" and "privacy" are addresses directly below the base and not files of the tree, so
    // they are joined to kBaseToken without FileAddress.
    return Envelope(Json{{"lastVer", version},
                         {"url", FileAddress(StorePagePath())},
                         {"description", "달보전화 " + version + ": 새로운 친구들과 동요가 찾아왔어요."},
                         {"force", "n"},
                         {"notice", {{"title", "달보전화 소식"}, {"message", "토리와 보미가 새로 전화를 걸어요!"}}},
                         {"events", events},
                         {"terms", std::string(kBaseToken) + "/cc/terms/terms"},
                         {"privacy", std::string(kBaseToken) + "/cc/terms/privacy"},
                         {"bbs", FileAddress(NoticePagePath())},
                         {"faq", FileAddress(FaqPagePath())},
                         {"resource",
                          {{"file", FileAddress(ResourcePackagePath())},
                           {"version", resourceVersion},
                           {"modified_data", kModified + 14 * kDay}}},
                         {"dcode", dcode}});
}

// The type word "CALL" is set on every content and on every category of the answer; SongsAnswer
// does the same with "SONG".
std::string ContentsAnswer(const Plan& plan, const std::map<std::string, PackageFacts>& packages) {
    return Envelope(ContentsResult(plan.calls, plan.callCategories, "CALL", packages));
}

std::string SongsAnswer(const Plan& plan, const std::map<std::string, PackageFacts>& packages) {
    return Envelope(ContentsResult(plan.songs, plan.songCategories, "SONG", packages));
}

}  // namespace contentkit
