#pragma once
// The main window: its start-up and shutdown, and the handlers of its controls.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/journal_view.h"
#include "app/main_controls.h"
#include "app/notification_replay.h"
#include "app/settings_file.h"
#include "journal/trade_journal.h"
#include "layouts/layout_evidence.h"
#include "layouts/layout_file.h"
#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/sync.h"
#include "platform/wake_relay.h"
#include "reader/known_builds.h"
#include "reader/trade_tally.h"
#include "state/journal.h"
#include "state/shared_state.h"
#include "state/snapshot_cell.h"
#include "trading/day_lock.h"
#include "trading/exit_order.h"
#include "trading/exit_orders_file.h"
#include "trading/hotkey_commands.h"
#include "trading/hotkey_presses.h"
#include "trading/order_rate.h"
#include "trading/own_orders.h"
#include "trading/risk_limits.h"

namespace velkor {

struct RedLineMessage;
using WindowMessage = RedLineMessage;
class TQuik;
class TerminalSession;
class TDataTread;
class TTaketread;
class ExitMarket;
class KillSwitch;
class DayWatch;
struct DayView;
class Terminal;
struct Trans2QuikApi;
struct FoundTerminal;

// Posted to the main window by the trader's limits: the day's view changed; the kill switch
// switched both exits off; an exit side stopped for a storm of its transactions (wparam: its
// index).
inline constexpr std::uint32_t WM_RISKVIEW = platform::kWmUser + 30;
inline constexpr std::uint32_t WM_EXITSOFF = platform::kWmUser + 31;
inline constexpr std::uint32_t WM_STORMSTOPPED = platform::kWmUser + 32;
// Posted by the poller when a reading failed after it had shown values.
inline constexpr std::uint32_t WM_POLLFAILED = platform::kWmUser + 41;

// Beside the program: the journal's folder and the day's lock on opening.
inline constexpr const char* kLogFolder = "logs";
inline constexpr const char* kLockFileName = "lock.ini";

// The start button's two captions.
inline constexpr const char* kStart = "Запуск";
inline constexpr const char* kStop = "Остановка";

class TForm1 {
 public:
  // Creates the window and its controls and runs FormCreate; the window is shown by the caller.
  TForm1(platform::Backend& backend, const Trans2QuikApi& api);
  // Runs FormDestroy, then lets go of the gateway and the window, in that order.
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  platform::Window& MainWindow() { return *window_; }
  // Why this copy does not start: another one trades the settings' account through the
  // settings' terminal. Empty when it runs.
  const std::string& StartRefusal() const { return start_refusal_; }
  MainControls& Controls() { return controls_; }
  SharedState& State() { return state_; }
  TQuik* Gateway() { return Quik.get(); }
  TerminalSession* TerminalLink() { return Session.get(); }
  // The one journal of the run: whatever acts reports to it, from any thread. It outlives the
  // gateway, the poller and the engine.
  TradeJournal& TraderJournal() { return journal_; }
  TTaketread* Engine() { return Taketread.get(); }
  KillSwitch* Kill() { return KillThread.get(); }
  DayWatch* Watch() { return DayThread.get(); }
  OwnOrders& OrdersOfPresses() { return own_orders_; }
  DayLock& Lock() { return day_lock_; }

  // Shows the poller's four values (called on the window thread by its synchronous call).
  void UpdateCaption1();

  // The status helpers: red texts when the terminal's interface or its server is not there.
  void ShowQuikNotFound();
  void ShowQuikNotConnected();

  // The tables a press or the exits need that the terminal's layout lacks, in the trader's
  // words ("позиций и заявок"); empty when it has them all.
  static std::string LackedTables(const Terminal& terminal,
                                  std::initializer_list<TerminalTable> needed);

  // How often the program looks for a lost terminal and reconnects a lost library.
  static constexpr int kWatchIntervalMs = 1000;

 private:
  void FormCreate();
  void FormDestroy();
  void WireHandlers();
  // Creates the gateway and the terminal's session, which connects it and subscribes to orders
  // and trades.
  void ConnectGateway();
  // What the session says, on the first tab: the two status labels from the links' states; why
  // no terminal is read.
  void ShowLinks();
  void ShowSearch();
  // Looks for the configured folder's terminal now; true when one is read afterwards.
  bool FindTerminal();
  // The session reads a terminal from now on: the caption, the instrument's lookups, the
  // engine.
  void TerminalFound(const FoundTerminal& found);
  // The terminal cannot be read any more: the window says so.
  void TerminalLost();
  // Looks the contract up in `terminal` (class, security, step, scale, position base) and
  // brings the lots and price up-downs to it; the caller publishes the value. With no terminal
  // nothing is looked up, and the value cannot be read with.
  void LookUpInstrument(Instrument& instrument, const Terminal* terminal);
  // The instrument published so far with the contract chosen in the box, if any.
  Instrument ChosenInstrument() const;
  // The quote, position and average labels show nothing until the poller reads them anew.
  void BlankQuotes();
  // The two message lines when no terminal problem fills them: the library's problem, if any.
  void ShowLibraryProblem();
  // One of the window's messages on the two red lines, `detail` in place of its "…".
  void ShowRedLines(const WindowMessage& message, std::string_view detail = {});

  // Layouts beyond the built-in ones (unit1_layouts.cpp).
  // Reads layouts.ini and names the layouts in use in the journal.
  void LoadLayouts();
  // A terminal read by a layout of the file's that fails its check: the line that names the row
  // and says why, else nothing; on a pass `found` is read only in the tables the check took.
  // Each new reason goes to the journal once.
  std::optional<std::string> OwnLayoutRefusal(FoundTerminal& found);
  // The same for a terminal of the file's build whose version text its row does not find;
  // nothing for any other terminal.
  std::optional<std::string> OwnLayoutMismatch(const FoundTerminal& found);
  // "Раскладка из layouts.ini не подходит:" and `row_and_why` on the two message lines.
  void ShowOwnLayoutRefusal(const std::string& row_and_why);
  // The terminal's row and `why` it is refused: "5.19.77: нет класса SPBFUT"; a new one goes to
  // the journal.
  std::string OwnLayoutRefusalLine(const Terminal& terminal, const std::string& why);
  // Every second while a terminal is read by a layout of the file's: its tables checked again;
  // one that fails twice in a row refuses the layout for as long as that terminal runs, and
  // tables that hold records by now are taken.
  void RecheckOwnLayout();
  // What the trading interface reports, kept for the checks of a layout of the file's.
  void NoteOrderForLayout(double dNumber, std::int32_t nStatus);
  void NoteTradeForLayout(double dPrice, std::int32_t nQty, std::int32_t IsSell);
  // The two message lines say why layouts.ini was not taken; false when it was.
  bool ShowLayoutFileProblem();
  // "Найти раскладку": the finder's proposal, written to layouts.ini when the trader says yes,
  // and the terminal looked for again with it.
  void Button5Click();

  // Why a press that would send a transaction sends nothing now; empty when it may send.
  std::string PressBlocker(bool terminal_readable, const std::string& lacked = {}) const;
  std::string SettingsPath() const;
  // Writes options.ini, keeping a file that could not be read whole as options.ini.bak first;
  // a failure goes to the error box and is returned.
  std::optional<std::string> SaveSettings();
  // What the save did, on the red lines and in the journal; `error` empty when it wrote the file.
  void ShowSaveOutcome(const std::string& error);
  // Names each setting the file could not give, in the journal and in one message.
  void ReportSettings();
  void ShowSettingsMessage();
  // The captions of commands with no key are red.
  void ShowCommandsWithoutKey();
  // Their names, as «…», «…»; empty when every command has a key.
  std::string CommandsWithoutKey() const;
  char DecimalSeparator() const { return decimal_separator_; }
  std::string PriceText(std::int32_t scaled) const;

  void OnStatusChange(std::int32_t aEvent);
  void Button1Click();
  void Button3Click();
  void Button4Click();
  void Timer1Timer();
  void QuotesSourceClick();
  void PriceBoxChange(platform::UpDown& updown);
  void PriceBoxTyped(platform::UpDown& updown);
  void PriceBoxCommit(platform::UpDown& updown);
  void LotsTyped();
  void LotsCommit();

  // Hotkey commands, the market-data poller and the instrument change (unit1_trading.cpp).
  void WireTradingHandlers();
  void WMHotKey(std::uintptr_t identifier);
  // Hands a press's transaction on, within the order rate and the lock's gate, and enters it
  // among the presses' orders.
  void SendPress(int identifier, const HotkeyDecision& decision, const TransactionValues& values);
  // A press that sends nothing says why on the first tab (never in a box per press), in red
  // until the next press, and in the journal. The text's part up to its first colon goes on
  // the first red line, the rest on the second.
  void ShowPressRefusal(const std::string& why);
  // Registers the commands' keys; says which the system refused.
  void RegisterHotkeys();
  void UnregisterHotkeys();
  void StartPoller();
  void StopPoller();
  void ComboBox1Change();

  // The automatic exits: the engine, its controls and the replies about its orders
  // (unit1_exits.cpp).
  void WireExitHandlers();
  // OnReply, OnOrderReply and OnTradeReply of the gateway, once it exists.
  void WireReplyHandlers();
  void CreateTaketread();
  void StopTaketread();
  // The caption's "(T,S)" part: what the two sides keep.
  std::string ExitsCaption() const;
  void SwitchExitSide(ExitKind kind, platform::CheckBox& box, const platform::CheckBox& other);
  void CheckBox1Click();
  void CheckBox2Click();
  void UpDown2Click();
  void UpDown3Click();
  void UpDown4Click();
  // Breakeven and trailing: a change of their controls reaches the engine at once.
  void StopTriggerChange();
  // The first tab's price strip and exit lines: what Velkor holds in the market and why.
  void ShowExits();
  void ShowExitPosition();
  void EntryPriceClick();
  void StopFillChange();
  void OnReplyEvent(std::int32_t aResult, std::int32_t aReplyCode, std::uint32_t aTransactionId,
                    double aOrderNum, const std::string& aMessage);
  void OnOrderReply1(std::uint32_t dwTransID, double dNumber, std::int32_t nBalance,
                     std::int32_t nStatus);
  void OnTradeReply1(double dONumber, std::int32_t nQty);

  // The trader's limits: the "Риск" tab, the day's result and lock on the first tab, the kill
  // switch and the day's watch (unit1_risk.cpp).
  void WireRiskHandlers();
  void CreateRiskGuards();
  // The limits as the controls set them, for the presses, the kill switch and the watch.
  void PublishRiskLimits();
  void ShowRisk();
  void KillClick();
  void UnlockClick();
  void ExitsSwitchedOff();
  void StormStopped(ExitKind kind);
  void RiskBoxTyped(platform::UpDown& updown);
  void RiskBoxCommit(platform::UpDown& updown);
  void DailyLossTyped();
  void DailyLossCommit(RiskRow& row);
  // A cancel of one of the presses' orders that became due when its number came, or that a
  // close needs first.
  void SendDueCancel(const OwnOrders::Cancel& cancel);
  int Today() const;
  // The kill key, registered from start-up on whatever the start button says; a key the system
  // refuses is said on the red lines.
  void RegisterKillKey();
  // Why the library cannot pass a transaction to the exchange now; empty while it can. Any
  // thread: the kill switch asks.
  std::string LinkProblem();
  // The "Риск" tab's rows: each contract's day beside its limits.
  void ShowRiskRows(const DayView& view);

  platform::Backend& backend_;
  platform::System& system_;
  const Trans2QuikApi& api_;
  char decimal_separator_;
  std::unique_ptr<platform::Window> window_;
  MainControls controls_;
  SharedState state_;
  platform::Timer watch_timer_{kWatchIntervalMs};
  // This copy's claim on trading the account through the terminal.
  std::unique_ptr<platform::InstanceClaim> account_claim_;
  std::string start_refusal_;
  // Before everything that reports to it, so that it goes after them.
  TradeJournal journal_;
  // The trader's limits, the day's lock and the presses' orders, before the threads that use
  // them.
  SnapshotCell<RiskLimits> risk_limits_;
  DayLock day_lock_;
  // The exit engine's live orders, for the next run to take over.
  ExitOrdersFile exit_orders_file_;
  OwnOrders own_orders_;
  OrderRate order_rate_;
  // The library's order and trade notifications, each state once.
  NotificationReplay replay_;
  JournalView journal_view_{journal_, controls_};
  SettingsReport settings_report_;
  // The builds the terminal can be read as: layouts.ini's, then the built-in ones.
  BuildLayouts layouts_;
  LayoutFileReading layout_file_;
  std::string own_layout_refusal_;  // the last reason a file's layout was refused
  // The trading interface's notifications, against which a file's layout is checked.
  LayoutEvidence layout_evidence_;
  std::string own_layout_doubt_;  // why the last check again failed; empty when it passed
  int own_layout_looks_ = 0;      // checks again that passed since the terminal was found
  // The trades the checks again have read so far: each reads only those added since.
  TradeTally layout_tally_;
  // A file's layout refused while its terminal was read: refused for that process.
  struct RefusedLayout {
    std::uint32_t process_id = 0;
    MemoryLayout layout;
    std::string why;
  };
  std::optional<RefusedLayout> refused_layout_;
  // The file could not be read whole and has not been kept as options.ini.bak yet.
  bool settings_backup_due_ = false;
  std::unique_ptr<TQuik> Quik;
  // The terminal's life cycle: found, lost, watched, its library connected again.
  std::unique_ptr<TerminalSession> Session;
  // The automatic exits' view of the terminal.
  std::unique_ptr<ExitMarket> ExitView;
  // The poller's new quotes on their way to the engine; it outlives both.
  platform::WakeRelay quote_wake_;
  // The two worker threads go first at shutdown: both use the gateway and the window.
  std::unique_ptr<TDataTread> DataTread;
  std::unique_ptr<TTaketread> Taketread;
  // The kill switch and the day's watch go before the engine they turn off.
  std::unique_ptr<KillSwitch> KillThread;
  std::unique_ptr<DayWatch> DayThread;
  // The global hotkeys of the main window, one command per press.
  HotkeyPresses Hotkeys{system_, *window_};
};

}  // namespace velkor
