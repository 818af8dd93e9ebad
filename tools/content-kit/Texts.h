#pragma once
// The Korean texts of the sample tree: category and content names, what each character says,
// the terms and privacy texts and the two web pages.
#include <string>
#include <vector>

namespace contentkit {

// One theme of call categories: the characters' group (the content ids' prefix), who talks
// and the topics of its calls.
struct CallTopic {
    std::string name;
    std::vector<std::string> lines;
};
struct CallTheme {
    std::string group;
    std::string character;  // the speaker's name, ending in a vowel ("달보")
    std::string category;   // the category's name
    std::vector<CallTopic> topics;
};

const std::vector<CallTheme>& CallThemes();
// What a call says: a greeting by its character, the topic's lines, a goodbye.
std::vector<std::string> CallScript(const CallTheme& theme, const CallTopic& topic);

const std::vector<std::string>& SongNames();
std::string SongCategoryName(int number);

// The bodies of the terms and the privacy answers. Line breaks and tabs are written as the
// two-character sequences backslash-n, backslash-t (and backslash-r in the privacy text),
// as the server sends them.
std::string TermsBody();
std::string PrivacyBody();

// The notice, FAQ and store pages (UTF-8 HTML).
std::string NoticePage();
std::string FaqPage();
std::string StorePage();

}  // namespace contentkit
