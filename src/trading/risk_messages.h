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
// Why the kill switch has not finished yet, besides the three above: each shows at once, but
// the last two only once nothing has moved for a while.
inline constexpr RedLineMessage kKillCancelRefused{
    "… не завершено:", "квик не снял заявки; повторяю",
    "терминал отверг снятие всех заявок по базовому контракту; Velkor повторяет его каждую "
    "секунду",
    "если строка не уходит, снимите заявки в квике сами"};
inline constexpr RedLineMessage kKillCancelLost{
    "… не завершено:", "ответ квика на снятие заявок потерян; повторяю",
    "ответа терминала на снятие всех заявок нет; Velkor отправляет снятие снова",
    "дождитесь: Velkor доделает сам"};
inline constexpr RedLineMessage kKillCloseRefused{
    "… не завершено:", "квик не принял заявку на закрытие; повторяю",
    "терминал отверг заявку на закрытие (в журнале — почему); Velkor повторяет её каждую секунду",
    "если строка не уходит, закройте позицию сами"};
inline constexpr RedLineMessage kKillNotPassed{
    "… не завершено:", "библиотека не приняла заявку; повторяю",
    "библиотека не передала снятие или закрытие терминалу; Velkor повторяет каждую секунду",
    "проверьте терминал и «Квик найден»"};
inline constexpr RedLineMessage kKillBadCancel{
    "… не завершено:", "недопустимое значение в заявке на снятие",
    "счёт, код класса или контракт в настройках нельзя записать в транзакцию: снятие не "
    "отправляется",
    "снимите заявки в квике сами и проверьте настройки"};
inline constexpr RedLineMessage kKillBadClose{
    "… не завершено:", "недопустимое значение в заявке на закрытие",
    "счёт, код класса или контракт в настройках нельзя записать в транзакцию: закрытие не "
    "отправляется",
    "закройте позицию сами и проверьте настройки"};
inline constexpr RedLineMessage kKillAwaitingOrders{
    "… не завершено:", "квик ещё не ответил о заявках Velkor",
    "позиция закрыта, но терминал ещё не подтвердил, что заявки Velkor сняты или исполнены",
    "дождитесь: Velkor доделает сам"};
inline constexpr RedLineMessage kKillCloseWaiting{
    "… не завершено:", "заявка на закрытие ещё не исполнена",
    "заявка на закрытие стоит в терминале, а позиция ещё открыта", "дождитесь или закройте сами"};
inline constexpr RedLineMessage kKillFinished{
    "… завершено:", "позиция закрыта, заявок Velkor не осталось", "дело доведено до конца", "—"};
// The first "…" is "Стоп" or "Тейк-профит".
inline constexpr RedLineMessage kStormSwitchedOff{
    "… выключен:", "повторяющихся транзакций за минуту …, предел …",
    "выход повторял одну и ту же транзакцию без перемены позиции и рынка и выключился",
    "проверьте рынок и настройки, включите снова"};

// Why the day's result of a contract is not known, after "день: " on the first tab and on the
// Risk tab.
inline constexpr std::string_view kDayUnreadable = "не читается";
inline constexpr std::string_view kDayNoCarryPrice = "нет цены переноса";
inline constexpr std::string_view kDayNoQuote = "нет котировки";

inline constexpr const RedLineMessage* kRiskMessages[] = {
    &kLossLimitReached,   &kKillStarted,      &kKillNoLink,        &kKillNoQuote,
    &kKillUnreadable,     &kKillNotClosed,    &kKillCancelRefused, &kKillCancelLost,
    &kKillCloseRefused,   &kKillNotPassed,    &kKillBadCancel,     &kKillBadClose,
    &kKillAwaitingOrders, &kKillCloseWaiting, &kKillFinished,      &kStormSwitchedOff};

}  // namespace velkor
