/*
 * Offers logging calls in three forms: finished text, a builder function and a composite format.
 * The inline overloads fix the severity and fill in defaults, then end in one of two private
 * functions: `Write` for finished text or `WriteLazy` for text made on demand. Builders reach
 * `WriteLazy` through `WriteBuilt`, and so do formats with arguments; a format without arguments
 * goes straight to `Write`. The calling place is a default argument evaluated at the call site, so
 * a wrapper must pass its own caller's `where` on or its messages are attributed to the wrapper.
 */
#pragma once

#include <concepts>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>

#include "src/framework/logging/severity.hpp"
#include "src/framework/util/format.hpp"

namespace engine {
// A declaration is enough, since only references and pointers to it are used here; it keeps the
// engine's headers out of files that log.
class Object;
}

namespace framework {

// May stay incomplete: declaring functions that take a `std::shared_ptr` to it does not need the
// definition.
class ILoggerOutputConfig;
class Logger;

// A format text together with the place that logs it (the place gives the message's
// categories).
struct LogFormat {
  // A template, because a literal would otherwise need two user-defined conversions (to
  // `std::string_view`, then to `LogFormat`), and C++ allows one. The place is captured here
  // because the format calls end in a parameter pack, which leaves no room for a defaulted `where`
  // after it.
  template <typename S>
    requires std::convertible_to<const S&, std::string_view>
  LogFormat(const S& text, std::source_location where = std::source_location::current())  // NOLINT: implicit by design
      : text(text), where(where) {}
  // Does not own the text. A temporary string passed in a logging call lives until the end of that
  // call, but a stored `LogFormat` could outlive it.
  std::string_view text;
  std::source_location where;
};

// The framework's logging facade. Each message has a severity and a priority (0 unless given)
// and goes to every configured output whose filter accepts it; the text is written as given,
// with no prefix or time stamp. Format and builder calls build their text only when some
// output accepts the message. Safe from any thread; the logger is created on first use.
class Log {
 public:
  static void Info(std::string_view message, std::source_location where = std::source_location::current()) {
    Write(Severity::Info, 0, message, where);
  }
  // The second argument selects the overload. A plain `int` converts to `unsigned`, so 5 works as
  // expected while -1 wraps to the largest priority.
  static void Info(std::string_view message, unsigned priority, std::source_location where = std::source_location::current()) {
    Write(Severity::Info, priority, message, where);
  }
  static void Warning(std::string_view message, std::source_location where = std::source_location::current()) {
    Write(Severity::Warning, 0, message, where);
  }
  static void Warning(std::string_view message, unsigned priority, std::source_location where = std::source_location::current()) {
    Write(Severity::Warning, priority, message, where);
  }
  static void Error(std::string_view message, std::source_location where = std::source_location::current()) {
    Write(Severity::Error, 0, message, where);
  }
  static void Error(std::string_view message, unsigned priority, std::source_location where = std::source_location::current()) {
    Write(Severity::Error, priority, message, where);
  }

  // About an object: the outputs get `context` with the message (the engine console keeps it).
  static void Info(std::string_view message, const engine::Object& context,
                   std::source_location where = std::source_location::current()) {
    // A reference makes the object mandatory in this form; the calls without an object pass a null
    // pointer instead.
    Write(Severity::Info, 0, message, where, &context);
  }
  static void Info(std::string_view message, unsigned priority, const engine::Object& context,
                   std::source_location where = std::source_location::current()) {
    Write(Severity::Info, priority, message, where, &context);
  }
  static void Warning(std::string_view message, const engine::Object& context,
                      std::source_location where = std::source_location::current()) {
    Write(Severity::Warning, 0, message, where, &context);
  }
  static void Warning(std::string_view message, unsigned priority, const engine::Object& context,
                      std::source_location where = std::source_location::current()) {
    Write(Severity::Warning, priority, message, where, &context);
  }
  static void Error(std::string_view message, const engine::Object& context,
                    std::source_location where = std::source_location::current()) {
    Write(Severity::Error, 0, message, where, &context);
  }
  static void Error(std::string_view message, unsigned priority, const engine::Object& context,
                    std::source_location where = std::source_location::current()) {
    Write(Severity::Error, priority, message, where, &context);
  }

  // Message builders: `builder()` runs only when some output accepts the message.
  template <typename F>
    requires std::is_invocable_r_v<std::string, F&>
  static void Info(F&& builder, unsigned priority = 0, std::source_location where = std::source_location::current()) {
    // `builder` is passed on as an lvalue, not forwarded, because `WriteBuilt` keeps its address.
    // It lives in the caller until the whole call has ended.
    WriteBuilt(Severity::Info, priority, builder, where);
  }
  // The constraint keeps text arguments away from this template, since a literal or a string
  // cannot be called. The builder's result must convert implicitly to `std::string`: returning a
  // `const char*` is accepted, returning a `std::string_view` is not.
  template <typename F>
    requires std::is_invocable_r_v<std::string, F&>
  static void Warning(F&& builder, unsigned priority = 0, std::source_location where = std::source_location::current()) {
    WriteBuilt(Severity::Warning, priority, builder, where);
  }
  template <typename F>
    requires std::is_invocable_r_v<std::string, F&>
  static void Error(F&& builder, unsigned priority = 0, std::source_location where = std::source_location::current()) {
    WriteBuilt(Severity::Error, priority, builder, where);
  }

  // Composite formats with "{0}", "{1}", ... (see `Format`).
  template <typename... Args>
  static void InfoFormat(LogFormat format, const Args&... args) {
    WriteFormat(Severity::Info, 0, format, nullptr, args...);
  }
  // The first argument tells the overloads apart: a number is not convertible to
  // `std::string_view`, so it cannot become a `LogFormat`, and text cannot become a priority.
  template <typename... Args>
  static void InfoFormat(unsigned priority, LogFormat format, const Args&... args) {
    WriteFormat(Severity::Info, priority, format, nullptr, args...);
  }
  template <typename... Args>
  static void WarningFormat(LogFormat format, const Args&... args) {
    WriteFormat(Severity::Warning, 0, format, nullptr, args...);
  }
  template <typename... Args>
  static void WarningFormat(unsigned priority, LogFormat format, const Args&... args) {
    WriteFormat(Severity::Warning, priority, format, nullptr, args...);
  }
  // Only the formatting is deferred. The arguments are evaluated by the caller even when no output
  // takes the message, so costly values belong in a builder.
  template <typename... Args>
  static void ErrorFormat(LogFormat format, const Args&... args) {
    WriteFormat(Severity::Error, 0, format, nullptr, args...);
  }
  template <typename... Args>
  static void ErrorFormat(unsigned priority, LogFormat format, const Args&... args) {
    WriteFormat(Severity::Error, priority, format, nullptr, args...);
  }

  // Formats about an object.
  template <typename... Args>
  static void InfoFormat(const engine::Object& context, LogFormat format, const Args&... args) {
    WriteFormat(Severity::Info, 0, format, &context, args...);
  }
  // The optional parts come first, priority before object, because the argument pack has to be
  // last.
  template <typename... Args>
  static void InfoFormat(unsigned priority, const engine::Object& context, LogFormat format, const Args&... args) {
    WriteFormat(Severity::Info, priority, format, &context, args...);
  }
  template <typename... Args>
  static void WarningFormat(const engine::Object& context, LogFormat format, const Args&... args) {
    WriteFormat(Severity::Warning, 0, format, &context, args...);
  }
  template <typename... Args>
  static void WarningFormat(unsigned priority, const engine::Object& context, LogFormat format, const Args&... args) {
    WriteFormat(Severity::Warning, priority, format, &context, args...);
  }
  template <typename... Args>
  static void ErrorFormat(const engine::Object& context, LogFormat format, const Args&... args) {
    WriteFormat(Severity::Error, 0, format, &context, args...);
  }
  template <typename... Args>
  static void ErrorFormat(unsigned priority, const engine::Object& context, LogFormat format, const Args&... args) {
    WriteFormat(Severity::Error, priority, format, &context, args...);
  }

  // The filter decision of the default output configuration (or of `config`).
  [[nodiscard]] static bool CanDisplayLog(Severity severity, std::source_location where = std::source_location::current()) {
    // Priority 0 is also what the message calls use when none is given.
    return CanDisplayLog(0, severity, where);
  }
  // The answer concerns the place that asks. A helper that calls this without passing `where` on
  // tests its own categories, not those of its caller.
  [[nodiscard]] static bool CanDisplayLog(unsigned priority, Severity severity,
                                          std::source_location where = std::source_location::current());
  [[nodiscard]] static bool CanDisplayLog(const ILoggerOutputConfig& config, unsigned priority, Severity severity,
                                          std::source_location where = std::source_location::current());

  // Adding, removing or querying configuration creates the logger if it does not exist yet,
  // whereas `IsCreated` only looks.
  static void AddConfig(std::shared_ptr<ILoggerOutputConfig> config);
  static void RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config);
  [[nodiscard]] static bool AutogenerateCategories();
  static void SetAutogenerateCategories(bool value);
  // True once the logger exists.
  [[nodiscard]] static bool IsCreated();

  // The process's logger (created on first use); null while it is being created, when
  // messages go straight to the engine console.
  [[nodiscard]] static Logger* Instance();

 private:
  // Type-erased access to the text of a message, built on demand.
  struct TextSource {
    // Points at the builder without owning it, so it is valid only during the logging call.
    const void* state;
    // A plain function pointer, so handing over a builder needs no allocation; the type of the
    // builder is known only inside the function.
    std::string (*build)(const void* state);
  };

  // For text that already exists; a `std::string` is made from it only when the logger asks for
  // one.
  static void Write(Severity severity, unsigned priority, std::string_view message, std::source_location where,
                    const engine::Object* context = nullptr);
  // `text.build` may be called only with `text.state`, since the function casts that pointer back
  // to the one type it was made for.
  static void WriteLazy(Severity severity, unsigned priority, TextSource text, std::source_location where,
                        const engine::Object* context = nullptr);

  template <typename F>
  static void WriteBuilt(Severity severity, unsigned priority, F& builder, std::source_location where,
                         const engine::Object* context = nullptr) {
    // The lambda captures nothing, as conversion to a function pointer requires, and finds the
    // builder through `state`. The cast undoes only the `const` added by `TextSource`, so builders
    // with a mutable call operator work too; if `F` itself is const, it stays const.
    TextSource source{&builder, [](const void* state) -> std::string { return (*static_cast<F*>(const_cast<void*>(state)))(); }};
    WriteLazy(severity, priority, source, where, context);
  }

  template <typename... Args>
  static void WriteFormat(Severity severity, unsigned priority, const LogFormat& format, const engine::Object* context,
                          const Args&... args) {
    // Without arguments the text is not treated as a format, so braces in it are logged as they
    // stand: "{0}" stays "{0}".
    if constexpr (sizeof...(Args) == 0) {
      Write(severity, priority, format.text, format.where, context);
    } else {
      // Captures by reference and lives in this stack frame. That holds only because the text is
      // built before `WriteBuilt` returns; an output that deferred the building would read dead
      // arguments.
      auto build = [&] { return Format(format.text, args...); };
      WriteBuilt(severity, priority, build, format.where, context);
    }
  }
};

}  // namespace framework
