#pragma once
// The first tab's two exit lines under the buttons, one for the take-profit and one for the
// stop, each with what it means. The window builds them only from here (app/exits_picture.cpp),
// and the trader's guide lists them from here (a test holds the guide's table to this one).
//
// A line begins with the side's name ("тейк", "стоп"); the order it names reads "продажа 2 по
// 150110". A "…" stands for what the moment gives, filled in the order they stand.

#include <span>
#include <string_view>

namespace velkor {

struct ExitLineMessage {
  std::string_view words;
  std::string_view when;  // what it means, in the trader's words
};

inline constexpr std::string_view kTakeSideName = "тейк";
inline constexpr std::string_view kStopSideName = "стоп";
// The order a line names: its lots and its price.
inline constexpr std::string_view kExitSellOrder = "продажа … по …";
inline constexpr std::string_view kExitBuyOrder = "покупка … по …";

inline constexpr ExitLineMessage kSidePlaced{"…: выставлен, …", "заявка выхода стоит в терминале"};
inline constexpr ExitLineMessage kSidePlacing{"…: выставляется, …",
                                              "заявка выхода отправлена, ответа терминала ещё нет"};
inline constexpr ExitLineMessage kSideOff{"… выключен", "выход выключен"};
inline constexpr ExitLineMessage kSideOffOrderLeft{
    "… выключен; в квике осталась …",
    "выход выключен, а его заявка ещё стоит в терминале: Velkor следит за ней, пока она не "
    "исполнится или не снимется"};
inline constexpr ExitLineMessage kStopAwaitsLevel{
    "стоп: ждёт уровня …",
    "стоп-заявка уйдёт, когда рынок дойдёт до этой цены (безубыток и трейлинг передвигают её)"};
inline constexpr ExitLineMessage kSideAwaits{"…: ждёт", "выход включён, заявки пока нет"};
inline constexpr ExitLineMessage kSideAwaitsReading{
    "…: ждёт, квик не читается",
    "память терминала не читается: выходы ничего не отправляют, пока она не прочтётся"};
inline constexpr ExitLineMessage kSideCancelledInQuik{
    "…: в стороне, его заявку сняли в квике",
    "заявку выхода сняли в терминале: до закрытия позиции выход её не выставляет"};
inline constexpr ExitLineMessage kTakeAsideForStop{"…: в стороне, пока стоит стоп",
                                                   "тейк уступает место выставленной стоп-заявке"};
inline constexpr ExitLineMessage kSideAwaitsPosition{"…: ждёт позиции",
                                                     "позиции нет: выходу нечего закрывать"};
inline constexpr ExitLineMessage kSideAsideForOwn{
    "…: в стороне, позицию закрывают свои заявки",
    "ваши заявки с клавиш уже закрывают всю позицию: выходу места не осталось"};

// Each line above, in the order the guide lists them.
inline constexpr const ExitLineMessage* kExitLineMessages[] = {
    &kSidePlaced,       &kSidePlacing,        &kSideOff,           &kSideOffOrderLeft,
    &kStopAwaitsLevel,  &kSideAwaits,         &kSideAwaitsReading, &kSideCancelledInQuik,
    &kTakeAsideForStop, &kSideAwaitsPosition, &kSideAsideForOwn};

}  // namespace velkor
