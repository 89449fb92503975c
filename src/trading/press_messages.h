#pragma once
// The red lines a hotkey press gives when it sends nothing, or sends less than asked, each with
// when it shows and what the trader does about it. The commands build their words only from
// here, and the trader's guide lists them from here (a test holds the guide's table to the
// window's list of them).

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/filled_text.h"

namespace velkor {

// Two red lines: the first says what happened, the second why or what to do. Each "…" stands
// for what the moment gives (a command's outcome, a number, a quote, a contract), filled in the
// order they stand.
struct RedLineMessage {
  std::string_view first;
  std::string_view second;
  std::string_view when;  // what it means, in the trader's words
  std::string_view todo;  // what to do about it
};

// What became of a command, as a refusal's or a cut's first line begins.
inline constexpr std::string_view kBuyNotSent = "Покупка не отправлена";
inline constexpr std::string_view kSellNotSent = "Продажа не отправлена";
inline constexpr std::string_view kBuyNotPlaced = "Покупка не поставлена";
inline constexpr std::string_view kSellNotPlaced = "Продажа не поставлена";
inline constexpr std::string_view kCloseNotSent = "Закрытие не отправлено";
inline constexpr std::string_view kReverseNotSent = "Переворот не отправлен";
inline constexpr std::string_view kCancelNotSent = "Снятие не отправлено";
inline constexpr std::string_view kOrderNotSent = "Заявка не отправлена";
inline constexpr std::string_view kBuyCut = "Покупка урезана";
inline constexpr std::string_view kSellCut = "Продажа урезана";
inline constexpr std::string_view kCloseCut = "Закрытие урезано";
inline constexpr std::string_view kReverseCut = "Переворот урезан";
inline constexpr std::string_view kOrderCut = "Заявка урезана";
inline constexpr std::string_view kLineEnd = ":";

// A refusal's first line "… не отправлена:" takes the command's outcome (NotSent), its second
// the reason; the window splits the two again at the colon.
inline constexpr RedLineMessage kPressNoContract{"… не отправлена:", "не выбран инструмент",
                                                 "инструмент не выбран", "выберите инструмент"};
inline constexpr RedLineMessage kPressQuoteNotNumber{
    "… не отправлена:", "котировка «…» не число",
    "котировок ещё нет (до первых котировок в них «------»)",
    "нажмите «Запуск», дождитесь котировок"};
inline constexpr RedLineMessage kPressQuoteOffMarket{
    "… не отправлена:", "котировка «…» не рыночная", "в стакане нет спроса или предложения",
    "дождитесь рынка"};
inline constexpr RedLineMessage kPressLongReached{
    "… не отправлена:", "длинная позиция … не меньше лота …",
    "позиция уже не меньше лота: покупка была бы на 0 лотов или меньше",
    "ничего: позиция уже набрана; чтобы добавить — увеличьте лот"};
inline constexpr RedLineMessage kPressShortReached{
    "… не отправлена:", "короткая позиция … не меньше лота …",
    "позиция уже не меньше лота: продажа была бы на 0 лотов или меньше",
    "ничего: позиция уже набрана; чтобы добавить — увеличьте лот"};
inline constexpr RedLineMessage kPressNoLots{"… не отправлена:", "количество …",
                                             "заявка была бы на 0 лотов или меньше",
                                             "проверьте поле «Лот» на вкладке «Работа»"};
inline constexpr RedLineMessage kPressTooManyLots{
    "… не отправлена:", "… больше наибольшей заявки …",
    "такой заявки биржа не примет (чаще всего переворот большой позиции)",
    "закройте позицию, затем откройте новую"};
inline constexpr RedLineMessage kPressAtLimit{
    "… не отправлена:", "предел позиции …, позиция …", "позиция уже у лимита",
    "закройте часть позиции или поднимите лимит на вкладке «Риск»"};
inline constexpr RedLineMessage kPressAtLimitWithOrders{
    "… не отправлена:", "предел позиции …, с заявками позиция …",
    "позиция вместе с вашими неисполненными заявками уже у лимита",
    "снимите часть заявок, закройте часть позиции или поднимите лимит на вкладке «Риск»"};
inline constexpr RedLineMessage kPressLocked{
    "… не отправлена:", "открытие заблокировано (…)",
    "после лимита убытка или аварийного закрытия открывать позиции нельзя до конца дня",
    "закрывающие клавиши работают; снять блокировку — на вкладке «Риск»"};
inline constexpr RedLineMessage kPressLockedWithOrders{
    "… не отправлена:", "открытие заблокировано (…), с заявками позиция …",
    "открытие заблокировано, а заявка вместе с вашими неисполненными увеличила бы позицию",
    "снимите свои заявки; снять блокировку — на вкладке «Риск»"};
inline constexpr RedLineMessage kPressRatePerSecond{
    "… не отправлена:", "не больше … в секунду", "превышена частота заявок с клавиш",
    "подождите секунду; закрытие и снятие идут всегда"};
inline constexpr RedLineMessage kPressRatePerMinute{
    "… не отправлена:", "не больше … в минуту", "превышена частота заявок с клавиш за минуту",
    "подождите или поднимите предел на вкладке «Риск»; закрытие и снятие идут всегда"};
inline constexpr RedLineMessage kPressCloseInFlight{
    Joined<kCloseNotSent, kLineEnd>::kText, "прежняя заявка на закрытие ещё в пути",
    "закрытие уже отправлено и ещё не исполнено", "дождитесь его или снимите заявку"};
inline constexpr RedLineMessage kNothingToCancel{"Снимать нечего:", "активных заявок нет",
                                                 "нет активных заявок", "—"};
inline constexpr RedLineMessage kNothingToClose{"Закрывать нечего:", "позиции нет", "позиции нет",
                                                "—"};
inline constexpr RedLineMessage kNothingToReverse{"Переворачивать нечего:", "позиции нет",
                                                  "позиции нет", "—"};

// A new order cut to the trader's limits: the first line names the command and the lots, the
// second is one of the limits' reasons above.
inline constexpr RedLineMessage kPressCut{
    "… с … до …:", "…",
    "заявка урезана до лимита позиции («с заявками позиция» — считая ваши неисполненные заявки)",
    "ничего: ушло столько, сколько позволяет лимит"};
inline constexpr RedLineMessage kPressCancelsFirst{
    "Заявки на … снимаются перед закрытием:", "…",
    "ваши заявки на стороне закрытия (на покупку или на продажу) вместе с ним увели бы позицию "
    "за лимит",
    "—"};

// Each of them, in the order the guide lists them.
inline constexpr const RedLineMessage* kPressMessages[] = {
    &kPressNoContract,    &kPressQuoteNotNumber,   &kPressQuoteOffMarket,
    &kPressLongReached,   &kPressShortReached,     &kPressNoLots,
    &kPressTooManyLots,   &kPressAtLimit,          &kPressAtLimitWithOrders,
    &kPressLocked,        &kPressLockedWithOrders, &kPressRatePerSecond,
    &kPressRatePerMinute, &kPressCloseInFlight,    &kNothingToCancel,
    &kNothingToClose,     &kNothingToReverse,      &kPressCut,
    &kPressCancelsFirst};

// The words of a refusal or a cut, "first second", the "…" of each line filled.
std::string PressWords(const RedLineMessage& message, std::initializer_list<std::string_view> first,
                       std::initializer_list<std::string_view> second = {});
// A refusal of the rows whose first line is the command's outcome: "`not_sent`: second".
std::string PressRefusal(std::string_view not_sent, const RedLineMessage& message,
                         std::initializer_list<std::string_view> second = {});

}  // namespace velkor
