#include "practice/win32/library_link.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "practice/win32/library_session.h"
#include "practice/win32/text_codes.h"

namespace velkor::practice {
namespace {

constexpr int kStopTimeoutMs = 2000;

// A library slow to come back from a send, for the tests that need one: with the environment
// variable VELKOR_PRACTICE_SLOW_SEND_MS, every send returns that many milliseconds after it
// handed its text to the terminal. None by default.
DWORD SlowSendMs() {
  static const DWORD ms = [] {
    wchar_t text[16] = {};
    const DWORD length = GetEnvironmentVariableW(L"VELKOR_PRACTICE_SLOW_SEND_MS", text, 16);
    if (length == 0 || length >= 16) return DWORD{0};
    return static_cast<DWORD>(std::wcstoul(text, nullptr, 10));
  }();
  return ms;
}

std::vector<std::string> SplitCodes(const std::string& codes) {
  std::vector<std::string> out;
  std::string code;
  // The extra '|' flushes the last code. With "A, B" the comma stores A, the blank finds nothing
  // collected and adds nothing, and the extra bar stores B.
  for (const char c : codes + "|") {
    if (c == '|' || c == ',' || c == ' ' || c == '\t' || c == ';') {
      if (!code.empty()) out.push_back(code);
      code.clear();
    } else {
      code += c;
    }
  }
  return out;
}

Subscription SubscriptionOf(const char* class_code, const char* sec_codes) {
  // A null pointer becomes an empty field, which matches every class or every security.
  return {class_code ? AnsiToUtf8(class_code) : std::string(),
          SplitCodes(sec_codes ? AnsiToUtf8(sec_codes) : std::string())};
}

}  // namespace

void CallMessage::Set(std::int32_t code, std::string_view utf8) const {
  if (error_code != nullptr) *error_code = code;
  if (buffer == nullptr || size == 0) return;
  const std::string text = Utf8ToAnsi(utf8);
  // One byte is kept for the terminator: a text of 25 bytes and a buffer of 10 copies 9 and puts
  // the zero at index 9.
  const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

LibraryLink& LibraryLink::Instance() {
  static LibraryLink link;
  return link;
}

LibraryLink::LibraryLink() : callbacks_(std::make_shared<LibraryCallbacks>()) {}

void LibraryLink::SetStatusCallback(Trans2QuikStatusCallback callback) {
  callbacks_->status = callback;
}
void LibraryLink::SetReplyCallback(Trans2QuikReplyCallback callback) {
  callbacks_->reply = callback;
}

std::int32_t LibraryLink::Connect(const char* folder, const CallMessage& message) {
  const std::lock_guard connecting(connect_mutex_);
  if (folder == nullptr || *folder == '\0') {
    message.Set(kResultFailed, "Не задана папка терминала");
    return kResultFailed;
  }
  std::shared_ptr<LibrarySession> previous;
  {
    const std::lock_guard lock(mutex_);
    previous = session_;
  }
  if (previous && previous->LinkUp()) {
    message.Set(0, "Уже подключено к терминалу");
    return kResultSuccess;
  }
  if (previous) {
    if (!previous->Stop(kStopTimeoutMs)) {
      message.Set(kResultFailed, "Прежнее подключение ещё закрывается");
      return kResultFailed;
    }
    const std::lock_guard lock(mutex_);
    session_.reset();
  }
  std::string why;
  const auto session = LibrarySession::Open(AnsiToWide(folder), callbacks_, why);
  if (!session) {
    message.Set(kResultTerminalNotFound, why);
    return kResultTerminalNotFound;
  }
  if (!session->Start()) {
    session->Stop(0);
    message.Set(kResultFailed, "Не удалось запустить поток библиотеки");
    return kResultFailed;
  }
  {
    const std::lock_guard lock(mutex_);
    session_ = session;
  }
  // Subscriptions started before go on in the new link, beginning with what is known already.
  if (callbacks_->orders.load()) session->RequestReport(true);
  if (callbacks_->trades.load()) session->RequestReport(false);
  message.Set(0, "Подключено к терминалу");
  return kResultSuccess;
}

std::int32_t LibraryLink::Disconnect(const CallMessage& message) {
  const std::lock_guard connecting(connect_mutex_);
  std::shared_ptr<LibrarySession> session;
  {
    const std::lock_guard lock(mutex_);
    // Taken out before the wait, so other calls see no session at once and mutex_ is free while
    // Stop waits.
    session.swap(session_);
  }
  if (session && !session->Stop(kStopTimeoutMs)) {
    message.Set(0, "Отключено; поток библиотеки завершится после текущего вызова");
    return kResultSuccess;
  }
  message.Set(0, "Отключено от терминала");
  return kResultSuccess;
}

std::shared_ptr<LibrarySession> LibraryLink::CurrentSession() const {
  const std::lock_guard lock(mutex_);
  return session_;
}

std::int32_t LibraryLink::DllState(const CallMessage& message) const {
  const std::shared_ptr<LibrarySession> session = CurrentSession();
  if (session && session->LinkUp()) {
    message.Set(0, "Библиотека подключена к терминалу");
    return kTrans2QuikDllConnected;
  }
  message.Set(0, "Библиотека не подключена к терминалу");
  return kTrans2QuikDllDisconnected;
}

std::int32_t LibraryLink::QuikState(const CallMessage& message) const {
  const std::shared_ptr<LibrarySession> session = CurrentSession();
  // ServerUp keeps its last value when the link breaks, so it counts only together with LinkUp.
  if (session && session->LinkUp() && session->ServerUp()) {
    message.Set(0, "Терминал подключен к серверу");
    return kTrans2QuikQuikConnected;
  }
  message.Set(0, "Терминал не подключен к серверу");
  return kTrans2QuikQuikDisconnected;
}

std::int32_t LibraryLink::Send(const char* text, const CallMessage& message) {
  const std::shared_ptr<LibrarySession> session = CurrentSession();
  if (!session) {
    message.Set(kTrans2QuikDllDisconnected, "Нет связи с терминалом");
    return kTrans2QuikDllDisconnected;
  }
  const std::string utf8 = AnsiToUtf8(text ? text : "");
  if (utf8.size() > kMaxWireTransaction) {
    message.Set(kResultFailed, "Транзакция длиннее " + std::to_string(kMaxWireTransaction) +
                                   " байт не передаётся");
    return kResultFailed;
  }
  std::string why;
  const std::int32_t result = session->Send(utf8, why);
  if (result == 0 && SlowSendMs() > 0) Sleep(SlowSendMs());
  message.Set(result, result == 0 ? "Транзакция отправлена" : why);
  return result;
}

void LibraryLink::SubscribeOrders(const char* class_code, const char* sec_codes) {
  callbacks_->Subscribe(true, SubscriptionOf(class_code, sec_codes));
}
void LibraryLink::SubscribeTrades(const char* class_code, const char* sec_codes) {
  callbacks_->Subscribe(false, SubscriptionOf(class_code, sec_codes));
}
void LibraryLink::StartOrders(Trans2QuikOrderCallback callback) {
  callbacks_->orders = callback;
  if (const auto session = CurrentSession(); session && callback) session->RequestReport(true);
}
void LibraryLink::StartTrades(Trans2QuikTradeCallback callback) {
  callbacks_->trades = callback;
  if (const auto session = CurrentSession(); session && callback) session->RequestReport(false);
}

}  // namespace velkor::practice
