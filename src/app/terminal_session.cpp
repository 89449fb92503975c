/*
 * Keeps the published terminal and the library's link in step with what is running. A search
 * either publishes a terminal in the shared state or leaves its reason in the status, then calls
 * the matching hook. The watch drops a terminal that is gone, searches again and hands a lost link
 * to a worker thread. Request and result pass under one mutex, and a window message brings the
 * result back, so the status changes on the window thread alone. Open comes before the first
 * watch, because both reach the library's link.
 */
#include "app/terminal_session.h"

#include <utility>

#include "app/journal_messages.h"
#include "app/window_messages.h"
#include "gateway/quik.h"
#include "reader/terminal.h"
#include "trading/journal_said.h"

namespace velkor {
namespace {

constexpr const char* kClassCode = "SPBFUT";

}  // namespace

TerminalSession::TerminalSession(platform::System& system, platform::Window& window, TQuik& quik,
                                 SharedState& state, const BuildLayouts& layouts, Journal& journal,
                                 bool library_loaded, Hooks hooks)
    : system_(system),
      window_(window),
      quik_(quik),
      state_(state),
      layouts_(layouts),
      journal_(journal),
      library_loaded_(library_loaded),
      hooks_(std::move(hooks)) {
  window_.SetHandler(WM_SESSIONLINK, [this](std::uintptr_t, std::intptr_t) { TakeLinkTry(); });
}

TerminalSession::~TerminalSession() {
  {
    const std::lock_guard lock(worker_mutex_);
    // Set under the mutex, or the worker could test its condition, miss the flag and then sleep
    // through the notify, leaving the join below waiting forever.
    ending_ = true;
  }
  worker_wake_.notify_one();
  if (worker_.joinable()) worker_.join();
  // A try's message still on its way finds nobody.
  window_.SetHandler(WM_SESSIONLINK, {});
}

void TerminalSession::Open() {
  quik_.Connect();
  Subscribe();
  ReadLinkStates();
}

void TerminalSession::Subscribe() {
  quik_.SubscribeOrders(kClassCode, "");
  quik_.StartOrders();
  quik_.SubscribeTrades(kClassCode, "");
  quik_.StartTrades();
}

void TerminalSession::ReadLinkStates() {
  status_.library_link = quik_.IsDllConnected();
  status_.server_link = quik_.IsQuikConnected();
  if (hooks_.links) hooks_.links();
}

bool TerminalSession::Find() {
  // Each search uses up a number, even one that finds nothing, so generations may have gaps but
  // none is given twice.
  FoundTerminal found = FindTerminal(system_, state_.QuikFolder, ++generations_, layouts_);
  status_.version = found.version;
  status_.layout_refusal.clear();
  switch (found.outcome) {
    case TerminalSearch::kReady: {
      // A layout of the file's is used only once the terminal's memory reads right by it.
      const auto refusal = hooks_.refusal ? hooks_.refusal(found) : std::optional<std::string>();
      if (!refusal) {
        // The refusal hook may have narrowed the found terminal, so it is used only after that
        // call.
        Use(found);
        return true;
      }
      status_.search = SessionStatus::Search::kLayoutRefused;
      status_.layout_refusal = *refusal;
      break;
    }
    case TerminalSearch::kNotRunning:
      status_.search = SessionStatus::Search::kNotRunning;
      break;
    case TerminalSearch::kElsewhere:
      status_.search = SessionStatus::Search::kElsewhere;
      break;
    case TerminalSearch::kVersionMismatch:
      if (const auto why = hooks_.mismatch ? hooks_.mismatch(found) : std::nullopt) {
        status_.search = SessionStatus::Search::kLayoutRefused;
        status_.layout_refusal = *why;
        break;
      }
      status_.search = SessionStatus::Search::kVersionMismatch;
      break;
  }
  if (hooks_.searched) hooks_.searched();
  return false;
}

void TerminalSession::Use(const FoundTerminal& found) {
  const std::shared_ptr<Terminal>& terminal = found.terminal;
  {
    const Reading reading(*terminal);
    // The quote columns are set before the terminal is published, so whoever takes a snapshot
    // finds them in place.
    terminal->SetQuoteColumns(reading.ColumnIndex("bid"), reading.ColumnIndex("offer"));
  }
  state_.QuikTerminal.Publish(terminal);
  status_.search = SessionStatus::Search::kReady;
  status_.lost = false;
  journal_.Record(Said(terminal->OwnLayout() ? kQuikFoundOwnLayout : kQuikFound,
                       {ExpectedVersionText(found.version)},
                       TerminalExecutable(state_.QuikFolder)));
  if (hooks_.found) hooks_.found(found);
}

void TerminalSession::Lose() {
  // Withdrawn before the hook runs, so a snapshot taken there is already empty.
  state_.QuikTerminal.Publish(nullptr);
  status_.search = SessionStatus::Search::kNotRunning;
  status_.lost = true;
  journal_.Record(
      {JournalKind::kNotice, FirstLine(kQuikLost), TerminalExecutable(state_.QuikFolder)});
  if (hooks_.lost) hooks_.lost();
}

void TerminalSession::CheckNow() {
  const auto terminal = state_.QuikTerminal.Snapshot();
  if (!terminal || StillRunning(*terminal)) return;
  Lose();
  Find();
}

void TerminalSession::Watch() {
  if (const auto terminal = state_.QuikTerminal.Snapshot()) {
    if (!StillRunning(*terminal)) Lose();
  }
  // A fresh snapshot: a terminal lost just above is searched for in this same pass.
  if (!state_.QuikTerminal.Snapshot()) Find();

  // The library's link: connected again by the worker, one try at a time.
  if (!library_loaded_ || status_.library_link || status_.reconnecting) return;
  // Stays set until TakeLinkTry clears it: a CONNECT that lasts through five watches is still one
  // try.
  status_.reconnecting = true;
  {
    const std::lock_guard lock(worker_mutex_);
    try_wanted_ = true;
    // The worker gets a copy of the count, since the counter itself belongs to the window thread
    // and has no lock.
    try_events_ = link_events_;
    if (!worker_.joinable()) worker_ = std::thread([this] { RunWorker(); });
  }
  worker_wake_.notify_one();
}

void TerminalSession::RunWorker() {
  std::unique_lock lock(worker_mutex_);
  for (;;) {
    worker_wake_.wait(lock, [this] { return try_wanted_ || ending_; });
    if (ending_) return;
    try_wanted_ = false;
    const std::uint64_t events_seen = try_events_.value_or(0);
    // Released for the try, so a slow CONNECT does not hold up a window thread that needs the
    // mutex.
    lock.unlock();
    LinkTry done = TryLink(events_seen);
    lock.lock();
    finished_try_ = std::move(done);
    if (ending_) return;
    lock.unlock();
    // Posted after the result is stored, so the handler finds it there.
    window_.Post(WM_SESSIONLINK);
    lock.lock();
  }
}

TerminalSession::LinkTry TerminalSession::TryLink(std::uint64_t events_seen) {
  LinkTry done;
  done.events_seen = events_seen;
  // The link may have come back by itself; otherwise it is made again now.
  if (!quik_.IsDllConnected()) {
    // A failed CONNECT returns with states_read false: the status keeps the link as lost, and the
    // next watch asks again.
    if (!quik_.Connect()) return done;
    done.message = quik_.LastMessage();
    Subscribe();
    done.connected = true;
  }
  done.library_link = quik_.IsDllConnected();
  done.server_link = quik_.IsQuikConnected();
  done.states_read = true;
  return done;
}

void TerminalSession::TakeLinkTry() {
  std::optional<LinkTry> done;
  {
    const std::lock_guard lock(worker_mutex_);
    done.swap(finished_try_);
  }
  if (!done) return;
  status_.reconnecting = false;
  if (done->connected) journal_.Record(Said(kLinkRestored, {}, done->message));
  // A link event delivered meanwhile is newer than what the try read.
  if (done->states_read && done->events_seen == link_events_) {
    // If the try began at count 4 and an event has since made it 5, these states are dropped and
    // the event's stay.
    status_.library_link = done->library_link;
    status_.server_link = done->server_link;
  }
  if (hooks_.links) hooks_.links();
}

void TerminalSession::OnLinkEvent(std::int32_t event) {
  // Counted before anything else, so a try under way is known to be older than this event.
  ++link_events_;
  switch (event) {
    case kTrans2QuikQuikConnected:
      // Only a change is recorded: a repeated event leaves the journal alone.
      if (!status_.server_link) journal_.Record(Said(kServerUp));
      status_.server_link = true;
      break;
    case kTrans2QuikQuikDisconnected:
      if (status_.server_link) journal_.Record(Said(kServerDown));
      status_.server_link = false;
      break;
    case kTrans2QuikDllConnected:
      if (!status_.library_link) journal_.Record(Said(kLinkUp));
      status_.library_link = true;
      break;
    case kTrans2QuikDllDisconnected:
      // Connected again by the watch, every second, until it is back.
      if (status_.library_link) journal_.Record(Said(kLinkDown));
      status_.library_link = false;
      break;
    default:
      // Other codes change no link state, so the hook is not called.
      return;
  }
  if (hooks_.links) hooks_.links();
}

}  // namespace velkor
