#include "trading/exit_journal.h"

#include "core/number_text.h"

namespace velkor {
namespace {

std::string NameOf(ExitKind kind) {
  return kind == ExitKind::Stop ? "Стоп" : "Тейк-профит";
}

std::string SideOf(Side side) {
  return side == Side::Buy ? "покупка" : "продажа";
}

std::string ReasonOf(ActionReason reason) {
  switch (reason) {
    case ActionReason::kProtect:
      return "";
    case ActionReason::kFollow:
      return " за позицией";
    case ActionReason::kShrink:
      return ": заявка больше позиции";
    case ActionReason::kFlat:
      return ": позиция закрыта";
    case ActionReason::kTurned:
      return ": позиция развернулась";
    case ActionReason::kMakeRoom:
      return ": уступает место стопу";
    case ActionReason::kHalted:
      return ": лимит убытка";
    case ActionReason::kRunAway:
      return " за рынком";
  }
  return "";
}

// Where a stop placed at a trigger that breakeven or trailing moved went out.
std::string TriggerOf(const ExitAction& action, const Instrument& contract, char separator) {
  if (action.kind != ExitKind::Stop) return "";
  const std::string level = FormatScaledPrice(action.trigger.price, contract.PriceScale, separator);
  switch (action.trigger.source) {
    case TriggerSource::kActivation:
      break;
    case TriggerSource::kBreakeven:
      return " от безубытка " + level;
    case TriggerSource::kTrailing:
      return " от трейлинга " + level;
  }
  return "";
}

std::string NumberOf(double number) {
  return FormatNumber(number, '.');
}

JournalEvent Engine(std::string words, std::string detail = {}) {
  return {JournalKind::kEngine, std::move(words), std::move(detail)};
}

}  // namespace

JournalEvent SentEvent(const ExitAction& action, const Instrument& contract,
                       const std::string& text, char separator) {
  const std::string name = NameOf(action.kind) + " " + contract.SecCode;
  const std::string what = SideOf(action.side) + " " + std::to_string(action.lots) + " по " +
                           FormatScaledPrice(action.price, contract.PriceScale, separator);
  switch (action.type) {
    case ActionType::kPlace:
      return Engine(name + ": выставляется" + TriggerOf(action, contract, separator) + ", " + what,
                    text);
    case ActionType::kMove:
      return Engine(name + ": переносится" + ReasonOf(action.reason) + ", " + what, text);
    case ActionType::kCancel:
      break;
  }
  return Engine(name + ": снимается" + ReasonOf(action.reason), text);
}

JournalEvent SendFailedEvent(ExitKind kind, const std::string& text, int result) {
  return {JournalKind::kRefused,
          NameOf(kind) + ": транзакция не передана терминалу (код " + std::to_string(result) +
              "), повторяется каждый цикл",
          text};
}

JournalEvent ChangeEvent(const LedgerChange& change) {
  using What = LedgerChange::What;
  const std::string name = NameOf(change.order.kind) + " " + change.order.SecCode();
  const std::string number = " " + NumberOf(change.order.number);
  switch (change.what) {
    case What::kNone:
    case What::kConfirmed:
      break;
    case What::kPlacingRefused:
      return {JournalKind::kRefused, name + ": терминал не принял заявку", change.message};
    case What::kRefused:
      return {JournalKind::kRefused, name + ": терминал не исполнил транзакцию по заявке" + number,
              change.message};
    case What::kUnknownOutcome:
      return Engine(name + ": ответ терминала не получен, заявка сверяется с таблицей заявок",
                    change.message);
    case What::kEnded:
      return Engine(name + ": заявка" + number + " завершена");
    case What::kCancelledByOthers:
      return Engine(name + ": заявка" + number +
                    " снята не Velkor, до закрытия позиции не выставляется");
    case What::kUnreadable:
      return Engine(name + ": в ответе терминала не читается номер заявки", change.message);
    case What::kTakenBack:
      return Engine(name + ": заявка" + number +
                    " всё же появилась в терминале, снова под наблюдением");
    case What::kTakenOver:
      return Engine(name + ": заявка" + number + " (" + SideOf(change.order.side) + " " +
                    std::to_string(change.order.lots) +
                    "), оставленная Velkor до перезапуска, взята под наблюдение");
    case What::kNotOurs:
      return {JournalKind::kRefused,
              name + ": заявка" + number +
                  " из файла заявок Velkor выставлена не им (другой идентификатор), не взята",
              ""};
  }
  return {JournalKind::kNotice, {}, {}};
}

JournalEvent OverdueEvent(const ExitOrder& order) {
  return Engine(NameOf(order.kind) + " " + order.SecCode() +
                ": ответ терминала задерживается, заявка сверяется с таблицей заявок");
}

JournalEvent ReconciledEvent(const Reconciled& reconciled) {
  const ExitOrder& order = reconciled.order;
  const std::string name = NameOf(order.kind) + " " + order.SecCode();
  switch (reconciled.what) {
    case Reconciled::What::kEnded:
      return Engine(name + ": заявка " + NumberOf(order.number) + " не активна в терминале");
    case Reconciled::What::kNotThere:
      return Engine(name + ": заявка не появилась в терминале");
    case Reconciled::What::kCancelAgain:
      return Engine(name + ": заявка " + NumberOf(order.number) + " ещё активна, снимается снова");
    case Reconciled::What::kMoved:
      return Engine(name + ": заявка перенесена, ждём номер новой");
    case Reconciled::What::kMoveLost:
      return Engine(name + ": перенос заявки " + NumberOf(order.number) +
                    " не дошёл до терминала, заявка остаётся прежней");
    case Reconciled::What::kVanished:
      return Engine(name + ": заявки " + NumberOf(order.number) +
                    " нет ни в таблице заявок, ни в сообщениях квика, она считается снятой");
  }
  return Engine(name);
}

JournalEvent ClaimsEvent(std::size_t claimed, const std::string& damage) {
  if (!damage.empty())
    return {JournalKind::kRefused,
            "Файл заявок Velkor повреждён (" + damage + "): из него взято заявок " +
                std::to_string(claimed) + ", проверьте заявки в квике",
            ""};
  return Engine("Заявок, оставленных Velkor, в файле: " + std::to_string(claimed) +
                ", сверяются с квиком");
}

JournalEvent ClaimUnconfirmedEvent(const ExitOrder& order) {
  const std::string number = order.number != 0 ? " " + NumberOf(order.number) : "";
  return Engine(NameOf(order.kind) + " " + order.SecCode() + ": заявки" + number +
                " из файла заявок Velkor квик не сообщил, она не взята");
}

JournalEvent UnreadableEvent() {
  return Engine(
      "Память терминала не читается: автоматические выходы ждут, транзакции не отправляются");
}

JournalEvent ReadableAgainEvent() {
  return Engine("Память терминала читается снова: заявки сверяются с таблицей заявок");
}

JournalEvent ContractChangedEvent(const std::string& sec_code) {
  return Engine("Автоматические выходы переходят на " + sec_code +
                "; заявки прежнего контракта остаются под наблюдением");
}

JournalEvent ReferenceTakenEvent(const std::string& sec_code, const EntryReference& reference,
                                 std::int32_t price_scale, char separator) {
  const std::int32_t lots =
      reference.carried_lots < 0 ? -reference.carried_lots : reference.carried_lots;
  return Engine("Позиция " + sec_code + ": " + std::to_string(lots) +
                " лот(а) не объясняются сделками сессии, выходы считаются от цены входа " +
                FormatScaledPrice(reference.price, price_scale, separator) +
                " (лучшая цена закрытия); настоящую можно ввести на первой вкладке");
}

}  // namespace velkor
