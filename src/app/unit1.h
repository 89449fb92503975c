#pragma once
// The main window: its start-up and shutdown, and the handlers of its controls.

#include <cstdint>
#include <memory>
#include <string>

#include "app/journal_view.h"
#include "app/main_controls.h"
#include "app/settings_file.h"
#include "journal/trade_journal.h"
#include "platform/backend.h"
#include "platform/sync.h"
#include "state/shared_state.h"
#include "trading/hotkey_presses.h"

namespace velkor {

class TQuik;
class TDataTread;
class TTaketread;
struct Trans2QuikApi;

class TForm1 {
 public:
  // Creates the window and its controls and runs FormCreate; the window is shown by the caller.
  TForm1(platform::Backend& backend, const Trans2QuikApi& api);
  // Runs FormDestroy, then lets go of the gateway and the window, in that order.
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  platform::Window& MainWindow() { return *window_; }
  MainControls& Controls() { return controls_; }
  SharedState& State() { return state_; }
  TQuik* Gateway() { return Quik.get(); }
  // The one journal of the run: whatever acts reports to it, from any thread. It outlives the
  // gateway, the poller and the engine.
  TradeJournal& TraderJournal() { return journal_; }
  TTaketread* Engine() { return Taketread.get(); }
  platform::CriticalSection& Lock() { return ReplyLock; }

  // Shows the poller's four values (called on the window thread by its synchronous call).
  void UpdateCaption1();

  // The status helpers: red texts when the terminal's interface or its server is not there.
  void ShowQuikNotFound();
  void ShowQuikNotConnected();

 private:
  void FormCreate();
  void FormDestroy();
  void WireHandlers();
  bool CheckTerminal();
  // Looks the contract up in the terminal (class, security, step, scale, position base) and
  // brings the lots and price up-downs to it; the caller publishes the value.
  void LookUpInstrument(Instrument& instrument);
  std::string SettingsPath() const;
  // Writes options.ini, keeping a file that could not be read whole as options.ini.bak first;
  // a failure goes to the error box.
  void SaveSettings();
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
  // A press that sends nothing says why on the first tab (never in a box per press), in red
  // until the next press, and in the journal. The text's part up to its first colon goes on
  // the first red line, the rest on the second.
  void ShowPressRefusal(const std::string& why);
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
  void CheckBox1Click();
  void CheckBox2Click();
  void UpDown2Click();
  void UpDown3Click();
  void UpDown4Click();
  void OnReplyEvent(std::int32_t aReplyCode, std::uint32_t aTransactionId, double aOrderNum,
                    const std::string& aMessage);
  void OnOrderReply1(std::uint32_t dwTransID, double dNumber, std::int32_t nBalance,
                     std::int32_t nStatus);
  void OnTradeReply1(double dONumber, std::int32_t nQty);

  platform::Backend& backend_;
  platform::System& system_;
  const Trans2QuikApi& api_;
  char decimal_separator_;
  std::unique_ptr<platform::Window> window_;
  MainControls controls_;
  SharedState state_;
  platform::CriticalSection ReplyLock;
  // Before everything that reports to it, so that it goes after them.
  TradeJournal journal_;
  JournalView journal_view_{journal_, controls_};
  SettingsReport settings_report_;
  // The file could not be read whole and has not been kept as options.ini.bak yet.
  bool settings_backup_due_ = false;
  std::unique_ptr<TQuik> Quik;
  // The two worker threads go first at shutdown: both use the gateway and the window.
  std::unique_ptr<TDataTread> DataTread;
  std::unique_ptr<TTaketread> Taketread;
  // The global hotkeys of the main window, one command per press.
  HotkeyPresses Hotkeys{system_, *window_};
};

}  // namespace velkor
