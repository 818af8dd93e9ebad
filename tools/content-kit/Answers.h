#pragma once
// The five JSON answers of the content server, as it sends them: the "status"/"result"
// envelope and every key of the models, with the token {{BASE}} where the server's base
// address goes.
#include "Plan.h"

#include <cstdint>
#include <map>
#include <string>

namespace contentkit {

constexpr const char* kBaseToken = "{{BASE}}";

// The address of a file of the tree: {{BASE}}/files/<path>.
std::string FileAddress(const std::string& path);

// Paths below files/ of the pictures, pages and packages the answers point at.
std::string PackagePath(const std::string& contentId);
std::string ResourcePackagePath();
std::string ThumbnailPath(const std::string& id, bool grey);
std::string CategoryThumbnailPath(const std::string& categoryId, bool down);
std::string CategoryEventPicturePath();
std::string KeypadEventPicturePath();
std::string NoticePagePath();
std::string FaqPagePath();
std::string StorePagePath();

struct PackageFacts {
    std::int64_t fileVersion = 0;
    std::int32_t size = 0;
};

std::string TermsAnswer();
std::string PrivacyAnswer();
// "lastVer" is the application's own version, so the answer asks for no update.
std::string VersionAnswer(const Plan& plan, const std::string& resourceVersion);
// `packages`: by content id.
std::string ContentsAnswer(const Plan& plan, const std::map<std::string, PackageFacts>& packages);
std::string SongsAnswer(const Plan& plan, const std::map<std::string, PackageFacts>& packages);

// The category the "category" event sends the user to.
const CategoryPlan& EventCategory(const Plan& plan);

}  // namespace contentkit
