#pragma once
// The red lines of the loss limit, the kill switch and the exits' storm guard, each with when it
// shows and what the trader does about it. The trading side builds these words only from here,
// and the trader's guide lists them from here (a test holds the guide's table to this one).

#include <span>
#include <string>
#include <string_view>

#include "trading/press_messages.h"

namespace velkor {

inline constexpr RedLineMessage kLossLimitReached{
    "Лимит убытка за день …:", "… при пределе …; заявки снимаются, позиция закрывается",
    "результат дня дошёл до лимита", "—"};
// The first "…" is "клавишей" or "кнопкой".
inline constexpr RedLineMessage kKillStarted{
    "Аварийное закрытие …:", "заявки снимаются, позиция закрывается, автостоп выключен",
    "сработало аварийное закрытие", "—"};
// The kill switch's name comes first: "Аварийное закрытие", with the code of another contract.
inline constexpr RedLineMessage kKillNoLink{
    "… не завершено:", "…; повторю, когда связь вернётся",
    "позиция ещё открыта или заявки Velkor ещё живы, а отправить нельзя (нет связи с квиком "
    "или с сервером)",
    "дождитесь связи: Velkor доделает сам"};
inline constexpr RedLineMessage kKillNoQuote{
    "… не завершено:", "нет котировки; закрою, когда она появится",
    "закрыть позицию пока нельзя; Velkor смотрит четыре раза в секунду",
    "дождитесь рынка или закройте сами"};
inline constexpr RedLineMessage kKillUnreadable{
    "… не завершено:", "квик не читается; повторю, когда он прочтётся",
    "память терминала не читается; Velkor смотрит четыре раза в секунду",
    "дождитесь, пока терминал прочтётся, или закройте сами"};
// The "…" of the second line is the most closes the kill switch sends.
inline constexpr RedLineMessage kKillNotClosed{
    "… не завершено:", "позиция не закрыта после … заявок на закрытие: закройте её сами",
    "заявки на закрытие дошли до биржи, но позицию не закрыли (их сняли)", "закройте позицию сами"};
inline constexpr RedLineMessage kKillFinished{
    "… завершено:", "позиция закрыта, заявок Velkor не осталось", "дело доведено до конца", "—"};
// The first "…" is "Стоп" or "Тейк-профит".
inline constexpr RedLineMessage kStormSwitchedOff{
    "… выключен:", "повторяющихся транзакций за минуту …, предел …",
    "выход повторял одну и ту же транзакцию без перемены позиции и рынка и выключился",
    "проверьте рынок и настройки, включите снова"};

inline constexpr const RedLineMessage* kRiskMessages[] = {
    &kLossLimitReached, &kKillStarted,   &kKillNoLink,   &kKillNoQuote,
    &kKillUnreadable,   &kKillNotClosed, &kKillFinished, &kStormSwitchedOff};

}  // namespace velkor
