/*
 * Writes the small content tree that the server tests open and serve. The texts are fixed and the
 * binary files come from a formula, so each run has the same bytes and tests can compare answers
 * exactly. The JSON keeps the {{BASE}} token as stored, to be replaced when an answer is served.
 */
#include "SampleTree.h"


namespace contentserver::test {

namespace {

// Mixing in i >> 9 changes the sequence from one 512-byte block to the next, so data sent from the
// wrong block shows up. Byte 0 is 0, while byte 512 is (512 ^ 1) * 131 cut to 8 bits, which is
// 131.
std::string PatternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i ^ (i >> 9) ^ (i >> 17)) * 131u);
    return bytes;
}

}  // namespace

// root_ is built from folder_, which works because folder_ is declared first in the class.
SampleTree::SampleTree() : root_(folder_.Path() / "tree") {
    WriteFile(root_ / "tree.json", R"({"format": "dalbo-content-tree", "version": 1, "seed": 7, "calls": 1, "songs": 1})");
    WriteFile(root_ / "api/terms.json", R"({"status": 0, "result": {"type": "terms", "body": "이용약관\n\t제1조"}})");
    WriteFile(root_ / "api/privacy.json", R"({"status": 0, "result": {"type": "privacy", "body": "개인정보"}})");
    // The event image and resource.zip named here are not written below, so these addresses lead
    // to no file in the sample.
    WriteFile(root_ / "api/version.json",
              R"({"status": 0, "result": {"lastVer": "2.3.0", "force": "n", "bbs": "{{BASE}}/files/pages/notice.html",)"
              R"( "events": [{"id": 1, "type": "keypad", "value": "piano", "image": "{{BASE}}/files/events/e1.png"}],)"
              R"( "resource": {"file": "{{BASE}}/files/resource/resource.zip", "version": "3"}}})");
    WriteFile(root_ / "api/contents.json",
              R"({"status": 0, "result": {"contents": [{"id": "dalbo_0101", "name": "달보",)"
              R"( "file": "{{BASE}}/files/packages/dalbo_0101.zip", "colorImage": "{{BASE}}/files/thumbs/dalbo_0101_color.png"}],)"
              R"( "category": [{"id": "1", "type": "CALL", "contents": ["dalbo_0101"]}]}})");
    // The raw string ends with a line break, which belongs to the stored answer and counts in byte
    // comparisons.
    WriteFile(root_ / "api/songs.json",
              R"({"status": 0, "result": {"contents": [{"id": "song_0001", "file": "{{BASE}}/files/packages/song_0001.zip"}],)"
              R"( "category": [{"id": "9", "type": "SONG", "contents": ["song_0001"]}]}}
)");
    WriteFile(root_ / "files" / kPackage, PatternBytes(kPackageBytes));
    WriteFile(root_ / "files" / kThumbnail, PatternBytes(3000));
    WriteFile(root_ / "files" / kNoticePage, "<html><body>공지사항</body></html>\n");
    WriteFile(root_ / "files" / kEmptyFile, "");
    WriteFile(root_ / "secret.txt", "outside files/");
}

}  // namespace contentserver::test
