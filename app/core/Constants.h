/*
 * Keeps the wording of popups, notices and the inquiry mail in one place as compile-time string
 * pointers, so using one needs no set-up or order of calls. Many come as a title and a message
 * that are passed to a popup together. Callers may join further text to a message, as DownloadList
 * does with its delete question. The mail receiver is a function because its value comes from the
 * settings at run time.
 */
#pragma once
// Every user-visible text of the interface, in Korean. A "\n" inside a text is a line break,
// except in _mailBody, which keeps the two characters backslash and n as the mail template
// stores them.
#include <string>

class Constants {
public:
    static constexpr const char* _notificationTitle = "달보 전화 알람";
    static constexpr const char* _notificationMessage = "달보에서 알람이 왔어요.";
    static constexpr const char* _agreementMessage = "이용약관에 동의해 주세요.";
    static constexpr const char* _mailSubject = "[달보전화] 문의하기";
    static constexpr const char* _mailBody = "xxxx에 문의하실 내용을 아래에 기재해주세요~~!\\n\\n이름(필수기재):\\n연락 가능한 전화번호(필수기재):\\n스토어 아이디:\\n사용자 확인코드(삭제 시 문의대응 불가) \\n";
    // The support mail address, a build setting.
    static std::string _mailReceiver();
    static constexpr const char* _permissionMessage = "달보전화를 이용하기 위해서 다음의 권한들이 필요합니다.";
    static constexpr const char* _updateTitle = "달보전화 업데이트";
    // Worded as a question, which suits a popup the user may decline; the forced message below
    // leaves no choice. Keep that difference when rewording.
    static constexpr const char* _updateMessage = "새로운 업데이트 버전이 있습니다.\n업데이트할까요?";
    static constexpr const char* _updateForceMessage = "서비스 이용을 위해 마켓에서\n업데이트를 진행해주세요.";
    static constexpr const char* _networkTitle = "네트워크 미연결";
    static constexpr const char* _networkDisconnect = "최초 진입시에는 인터넷 연결이 필요합니다.\n모바일 데이터 사용 혹은\nWi-Fi를 연결해주세요.";
    static constexpr const char* _introProgressMessage = "초기 설치 파일을 설치 중입니다.\n최초 설치 및 업데이트 시에만 진행됩니다.";
    static constexpr const char* _resourceUpdateMessage = "리소스를 업데이트 중입니다.";
    static constexpr const char* _contentsInfoMessage = "콘텐츠 정보를 업데이트 중입니다.";
    // The same sentence as _resourceUpdateMessage, held separately, so a change to one does not
    // reach the other.
    static constexpr const char* _thumbnailInfoMessage = "리소스를 업데이트 중입니다.";
    static constexpr const char* _permissionTitle = "권한 요청";
    static constexpr const char* _permissionCameraMessage = "설정 > 앱 > 권한에서 카메라 권한을 허용해주세요.";
    // A plain token, not a sentence: leave it alone when rewording or translating the texts around
    // it.
    static constexpr const char* _firebaseSubscribe = "dalbo_G";
    static constexpr const char* _info = "알림";
    static constexpr const char* _noNetwork = "네트워크 연결 후 다시 시도해 주세요.";
    static constexpr const char* _startDownload = "콘텐츠 다운로드를 시작합니다.";
    static constexpr const char* _randomCallTitle = "또 다른 이야기";
    static constexpr const char* _randomCallInfo = "다운로드 받은 대화 중 랜덤 연결 됩니다.";
    static constexpr const char* _quitInfo = "한번 더 뒤로가기를 누르시면 종료 됩니다.";
    static constexpr const char* _networkErrorTitle = "네트워크 오류";
    static constexpr const char* _networkErrorContentsPlayInfo = "네트워크 오류가 발생하여 콘텐츠를 플레이 할 수 없습니다.";
    static constexpr const char* _callResponseInfo = "달보에게 전화가 왔습니다. 지금 받아보세요.";
    static constexpr const char* _repeatCall = "연속 통화";
    static constexpr const char* _repeatPlay = "연속 재생";
    static constexpr const char* _repeatCallNotDownloadInfo = "다운받은 통화가 없습니다.\n먼저 통화를 다운로드한 뒤\n이용해주세요.";
    static constexpr const char* _repeatSongNotDownloadInfo = "다운받은 동요가 없습니다.\n먼저 동요를 다운로드한 뒤\n이용해주세요.";
    // Tells the user that confirming starts the calls at once, so this text and the popup's action
    // must change together. The song text below says the same.
    static constexpr const char* _repeatCallInfo = "다운로드한 대화를\n랜덤으로 연속 재생합니다.\n확인을 누르면 연속 통화가 바로 시작됩니다.";
    static constexpr const char* _repeatSongInfo = "다운로드한 동요를\n랜덤으로 연속 재생합니다.\n확인을 누르면 연속 재생이 바로 시작됩니다.";
    static constexpr const char* _contentsDeleteTitle = "콘텐츠 삭제";
    static constexpr const char* _contentsNoSelect = "선택한 콘텐츠가 없습니다.";
    // DownloadList adds a line break and a note after this when a checked content is reserved, so
    // it must read as complete by itself.
    static constexpr const char* _contentsDeleteWithSelect = "선택한 콘텐츠를 삭제할까요?";
    static constexpr const char* _noDownloadContents = "다운로드한 콘텐츠가 없습니다.";
    static constexpr const char* _notiSameTimeInfo = "동일한 시간의 알림이 이미 존재합니다.";
    // The three colour words are in the form that stands before a noun, so a noun has to follow
    // them.
    static constexpr const char* _red = "빨간";
    static constexpr const char* _yellow = "노란";
    static constexpr const char* _blue = "파란";
    // Labels the confirming button of the delete popup in DownloadList.
    static constexpr const char* _delete = "삭제";
    static constexpr const char* _confirm = "확인";
    static constexpr const char* _cancel = "취소";
    static constexpr const char* _applicationQuitTitle = "종료";
    static constexpr const char* _applicationQuit = "앱을 종료하시겠습니까?";
    // The main screen's own notices.
    static constexpr const char* _downloadFailed = "다운로드하지 못했어요. 잠시 후 다시 눌러 주세요.";
    static constexpr const char* _contentsLoadFailed = "콘텐츠를 열지 못했어요. 다시 받아 주세요.";
    // Asks the user to pick another call because the reserved one cannot be found. The next text
    // is for a call that is merely not on the device, and offers to fetch it.
    static constexpr const char* _callNotFound = "예약한 통화를 찾을 수 없어요. 다른 통화를 골라 주세요.";
    static constexpr const char* _callDownloadOffer = "이 통화는 지금 기기에 없어요.\n다시 받을까요? 다 받으면 바로 전화가 와요.";
    // The button of a boot popup that tries again (no network, a failed server answer).
    static constexpr const char* _retry = "다시 시도";
};
