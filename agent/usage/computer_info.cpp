/*
 * Gathers the computer's hardware UUID, system version and processor name for usage reports by
 * running shell pipelines and reading their first output line. Each Linux query's sed step
 * prefixes its output with the label that queryValue then looks for, so a value is found only when
 * the pipeline printed something. collectMacInfo runs the UUID, version and processor queries,
 * with fallbacks where the first try fails, before it decides whether to fill the MacInfo.
 */
#include "agent/usage/computer_info.h"

#include "platform/machine_id.h"
#include "platform/process.h"

namespace luma::agent::usage {

namespace {

// The longest line a query reads, as with a 512-byte line buffer.
constexpr size_t kMaxLineBytes = 511;

constexpr const char *kWhiteSpace = " \t\n\r\v\f";

// The agent's key for the application-specific machine ID of its reports.
constexpr platform::ApplicationKey kUsageReportKey = {
    0xb6, 0xcc, 0x73, 0x5d, 0x25, 0x56, 0x47, 0x9f, 0x9e, 0xd8, 0xf1, 0xe9, 0x01, 0xb6, 0x23, 0x4b};

std::string trimmed(const std::string &text) {
  const size_t first = text.find_first_not_of(kWhiteSpace);
  // Input that is empty or all white space trims to an empty string.
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

}  // namespace

const ComputerQueries &linuxComputerQueries() {
  // Built once, on the first call, and shared by every caller.
  static const ComputerQueries queries{
      {"cat /sys/class/dmi/id/product_uuid 2>/dev/null | sed -n '1s/^/Hardware UUID: /p'",
       "Hardware UUID: "},
      {"cat /etc/os-release /usr/lib/os-release 2>/dev/null | "
       "sed -n '/^PRETTY_NAME=/{s/^PRETTY_NAME=/System Version: /;s/\"//g;p;q}'",
       "System Version: "},
      {"grep -m1 '^model name' /proc/cpuinfo | "
       "sed 's/^model name[[:space:]]*:/Processor Name:/'",
       "Processor Name: "},
      {"grep -m1 -E '^(Hardware|cpu model|Model)[[:space:]]*:' /proc/cpuinfo | "
       "sed -E 's/^[^:]*:/Chip:/'",
       "Chip: "},
      [] { return platform::applicationSpecificMachineId(kUsageReportKey); },
  };
  return queries;
}

std::optional<std::string> readFirstLineOfCommand(const std::string &commandLine) {
  const auto output = platform::runAndCapture({"/bin/sh", "-c", commandLine});
  if (!output) return std::nullopt;
  const std::string &text = output->standardOutput;
  const size_t newline = text.find('\n');
  // Example: "abc\n" gives "abc\n" with its newline, which trimmed() later drops; "abc" without a
  // newline gives nothing; a 600-byte line gives its first 511 bytes.
  if (newline != std::string::npos && newline < kMaxLineBytes) return text.substr(0, newline + 1);
  // A line longer than the buffer still counts as read, cut at its size.
  if (text.size() >= kMaxLineBytes) return text.substr(0, kMaxLineBytes);
  return std::nullopt;
}

std::optional<std::string> queryValue(const ComputerQuery &query, const FirstLineReader &reader) {
  const auto line = reader(query.commandLine);
  if (!line) return std::nullopt;
  // The label may sit anywhere in the line; only what follows its first occurrence is kept.
  const size_t at = line->find(query.label);
  if (at == std::string::npos) return std::nullopt;
  return trimmed(line->substr(at + query.label.size()));
}

int collectMacInfo(MacInfo &info, const ComputerQueries &queries, const FirstLineReader &reader) {
  auto uuid = queryValue(queries.hardwareUUID, reader);
  if (!uuid && queries.hardwareUUIDFallback) uuid = queries.hardwareUUIDFallback();
  auto version = queryValue(queries.systemVersion, reader);
  auto processor = queryValue(queries.processor, reader);
  if (!processor) processor = queryValue(queries.processorFallback, reader);
  // Checked only after all the queries ran, so `info` stays untouched on failure.
  if (!uuid || !version) return -1;
  info.hardwareUUID = std::move(uuid);
  info.systemVersion = std::move(version);
  info.processorName =
      processor ? std::move(processor) : std::optional<std::string>("Unknown_Processor");
  return 0;
}

}  // namespace luma::agent::usage
