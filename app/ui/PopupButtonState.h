#pragma once
// Which button each side of the main popup (PopupMainCommon) shows.
#include <cstdint>

// NORMAL: the plain confirm button; CALL: the call-connect button.
enum class ConfirmBtnState : std::int32_t { NORMAL = 0, CALL = 1 };
// NORMAL: the plain close button; CALL: the call-refuse button; NOSEE: the hide-for-today button.
enum class CancelBtnState : std::int32_t { NORMAL = 0, CALL = 1, NOSEE = 2 };
