/*
 * Builds the benchmark's catalogue and reservation table from fixed seeds and writes them out as
 * JSON. Each Make function owns its generator, so the size of one data set doesn't alter the
 * other. Within a set the draws form one sequence: adding, removing or moving a rng() call changes
 * the values drawn after it. Both WriteJson overloads build an ordered document in memory and hand
 * it to Save, which throws when the file can't be written.
 */
#include "BenchData.h"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace dalbo::bench {
namespace {

using nlohmann::ordered_json;

constexpr std::array<const char*, 16> kWords = {"달보", "친구", "생일", "파티", "전화", "노래", "아기", "상어",
                                                "곰돌이", "토끼", "놀이", "시간", "바다", "숲속", "우주", "여행"};
constexpr const char* kCdn = "http://cdn.dalbophone.co.kr/call/";

// Two or three words, e.g. "토끼 바다 여행".
std::string KoreanName(std::mt19937& rng) {
    // Words are drawn independently, so one may appear twice in a name.
    std::string name = kWords[rng() % kWords.size()];
    const int words = 2 + static_cast<int>(rng() % 2);
    for (int w = 1; w < words; ++w) {
        name += ' ';
        name += kWords[rng() % kWords.size()];
    }
    return name;
}

// Pads to seven digits, so 42 gives dalbo_0000042; a longer number widens the id instead of being
// cut.
std::string ContentId(int n) { return fmt::format("dalbo_{:07}", n); }

}  // namespace

std::vector<VxNetwork::CharacterData> MakeCharacters(int count) {
    std::mt19937 rng(20240701);
    std::vector<VxNetwork::CharacterData> characters;
    characters.reserve(count);
    for (int i = 0; i < count; ++i) {
        VxNetwork::CharacterData c;
        c._id = ContentId(i);
        c._name = KoreanName(rng);
        // One record in eight on average gets "1".
        c._test = (rng() % 8 == 0) ? "1" : "0";
        c._colorImage = fmt::format("{}thumb/{}_color.png", kCdn, c._id);
        c._grayImage = fmt::format("{}thumb/{}_gray.png", kCdn, c._id);
        c._file = fmt::format("{}package/{}.zip", kCdn, c._id);
        c._fileVersion = 1'700'000'000'000LL + static_cast<std::int64_t>(rng() % 100'000'000);
        // One draw feeds both flags from separate bits: 2 gives false for the first and true for
        // the second.
        const auto bits = rng();
        c._needDownload = (bits & 1) != 0;
        c._needDownloadContent = (bits & 2) != 0;
        characters.push_back(std::move(c));
    }
    return characters;
}

VxLocalNotification::NotificationTable MakeReservations(int count) {
    std::mt19937 rng(20240702);
    std::unordered_set<std::int32_t> used;
    // Record ids and day ids come from this one pool. insert reports false for a number already
    // used, and the loop draws again, so no id repeats across the table.
    auto newId = [&] {
        std::int32_t id;
        do id = static_cast<std::int32_t>(rng() % 1'073'741'823u);
        while (!used.insert(id).second);
        return id;
    };
    VxLocalNotification::NotificationTable table;
    for (int i = 0; i < count; ++i) {
        VxLocalNotification::NotificationData d;
        d._id = newId();
        // Picks among the first 100,000 content ids whatever the catalogue's size; several
        // reservations may name the same content.
        d._contentsId = ContentId(static_cast<int>(rng() % 100'000));
        d._title = KoreanName(rng);
        d._message = "달보에게 전화가 왔어요!";
        d._ticker = d._title;
        // Starting at 0 to 4 keeps firstDay + 2 within 6, so the three days never wrap: 4 gives 4,
        // 5, 6.
        const int firstDay = static_cast<int>(rng() % 5);
        for (int k = 0; k < 3; ++k) {
            d._days.push_back(static_cast<VxLocalNotification::DayOfWeek>(firstDay + k));
            d.AddDayIds(newId());
        }
        d._time = VxLocalNotification::NotificationTime((rng() & 1) != 0, 1 + static_cast<int>(rng() % 12),
                                                        static_cast<int>(rng() % 60));
        // Steps of 60,000 with an offset below 1,000 keep the times strictly increasing by index.
        d._createTime = 1'719'792'000'000LL + i * 60'000LL + static_cast<std::int64_t>(rng() % 1000);
        d._isEnable = (rng() % 4) != 0;
        table.emplace(d._id, std::move(d));
    }
    return table;
}

namespace {

void Save(const ordered_json& json, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json.dump();
    // Also catches a failed open, because the stream keeps its error state through the write.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteJson(const std::vector<VxNetwork::CharacterData>& characters, const std::filesystem::path& path) {
    // Starting from an explicit array makes an empty catalogue come out as [] and not null.
    ordered_json list = ordered_json::array();
    for (const auto& c : characters) {
        list.push_back({{"_id", c._id},
                        {"_name", c._name},
                        {"_test", c._test},
                        {"_colorImage", c._colorImage},
                        {"_grayImage", c._grayImage},
                        {"_file", c._file},
                        {"_fileVersion", c._fileVersion},
                        {"_needDownload", c._needDownload},
                        {"_needDownloadContent", c._needDownloadContent}});
    }
    Save(list, path);
}

void WriteJson(const VxLocalNotification::NotificationTable& table, const std::filesystem::path& path) {
    ordered_json object = ordered_json::object();
    for (const auto& [id, d] : table) {
        ordered_json days = ordered_json::array();
        for (auto day : d._days) days.push_back(static_cast<int>(day));
        // Stays null in the output when the record has no time.
        ordered_json time = nullptr;
        if (d._time)
            time = {{"_amOrPm", d._time->_amOrPm}, {"_hour", d._time->_hour}, {"_minute", d._time->_minute}};
        // JSON keys must be strings, so the id is written as decimal text here and as a number in
        // _id.
        object[std::to_string(id)] = {{"_id", d._id},
                                      {"_contentsId", d._contentsId},
                                      {"_title", d._title},
                                      {"_message", d._message},
                                      {"_ticker", d._ticker},
                                      {"_dayIds", d._dayIds},
                                      {"_days", days},
                                      {"_time", time},
                                      {"_createTime", d._createTime},
                                      {"_isEnable", d._isEnable}};
    }
    Save(object, path);
}

}  // namespace dalbo::bench
