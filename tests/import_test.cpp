// wekset-ics's own steps: the options, TeX's escapes, and the source text
// written from the days of the events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ics/calendar_address.h"
#include "ics/calendar_cache.h"
#include "ics/calendar_events.h"
#include "ics/calendar_text.h"
#include "ics/import_options.h"
#include "ics/source_writer.h"
#include "ics/time_zones.h"

namespace wekset::ics {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

TEST(ImportOptions, ReadsEveryOptionAndRefusesMistakes) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // empty: accepted
    int weeks = 6, perPage = 6;
  };
  const Case cases[] = {
      {{"a.ics"}, ""},
      {{"--weeks", "12", "--per-page=4", "a.ics", "-"}, "", 12, 4},
      {{"--from", "2027/01/06", "--tz", "Europe/Berlin", "--body", "--details", "a.ics"}, ""},
      {{"--", "--weeks"}, ""},
      {{}, "no iCalendar file given"},
      {{"--weeks", "0", "a.ics"}, "--weeks takes a number from 1 to 99, not 0"},
      {{"--weeks", "100", "a.ics"}, "--weeks takes a number from 1 to 99, not 100"},
      {{"--per-page", "x", "a.ics"}, "--per-page takes a number from 1 to 99, not x"},
      {{"--from", "2027-01-06", "a.ics"}, "--from takes a date like 2026/12/06, not 2027-01-06"},
      {{"--from", "2027/02/30", "a.ics"}, "--from takes a date like 2026/12/06, not 2027/02/30"},
      {{"a.ics", "--weeks"}, "option --weeks needs a value"},
      {{"--body=yes", "a.ics"}, "option --body takes no value"},
      {{"--verbose", "a.ics"}, "unknown option --verbose"},
      {{"--tz=", "a.ics"}, "--tz takes a time zone name like Europe/Berlin"},
      {{"--offline", "https://example.com/a.ics"}, ""},
      {{"--refresh", "webcal://example.com/a"}, ""},
      {{"--offline", "--refresh", "a.ics"}, "--offline and --refresh cannot be used together"},
      {{"--offline=yes", "a.ics"}, "option --offline takes no value"},
      {{"--week-start", "Mon", "--lang=de_DE", "a.ics"}, ""},
      {{"--week-start=sun", "a.ics"}, ""},
      {{"--week-start", "mo", "a.ics"},
       "--week-start takes a day of the week, as monday or mon, not mo"},
      {{"a.ics", "--week-start"}, "option --week-start needs a value"},
      {{"--lang", "../de_DE", "a.ics"}, "--lang takes a locale name, as de_DE or fr, not ../de_DE"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<ImportOptions> options = ParseImportOptions(c.arguments, error);
    EXPECT_EQ(error, c.error) << c.arguments.size();
    if (!c.error.empty()) continue;
    ASSERT_TRUE(options);
    EXPECT_EQ(options->weeks, c.weeks);
    EXPECT_EQ(options->perPage, c.perPage);
  }
}

// The shown form keeps the scheme as written and the host, and nothing of
// what may hold a calendar's secret: user information, port, path, query,
// fragment.
TEST(CalendarAddress, ShowsOnlySchemeAndHost) {
  struct Case {
    std::string argument;
    bool address;
    std::string shown;
  };
  const Case cases[] = {
      {"https://calendar.example.com/ical/a%40b/private-k3y/basic.ics", true,
       "https://calendar.example.com/\u2026"},
      {"HTTPS://Calendar.Example.com/x", true, "https://Calendar.Example.com/\u2026"},
      {"webcal://p01-caldav.icloud.com/published/2/SECRET", true,
       "webcal://p01-caldav.icloud.com/\u2026"},
      {"http://user:password@127.0.0.1:8080/a.ics?token=SECRET#x", true, "http://127.0.0.1/\u2026"},
      {"https://[::1]:8443/SECRET", true, "https://[::1]/\u2026"},
      {"https://?SECRET", true, "https://\u2026"},
      {"https://", true, "https://\u2026"},
      {"https://exa mple.com/SECRET", true, "https://\u2026"},
      {"ftp://example.com/a.ics", false, ""},
      {"http:/example.com/a.ics", false, ""},
      {"webcals://example.com/a.ics", false, ""},
      {"family.ics", false, ""},
      {"-", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAddress(c.argument), c.address) << c.argument;
    if (c.address) {
      EXPECT_EQ(ShownAddress(c.argument), c.shown) << c.argument;
    }
  }
}

TEST(CalendarAddress, SaysAgesAndReadsTheEnvironment) {
  const std::pair<std::time_t, std::string> ages[] = {
      {-5, "under a minute ago"},      {59, "under a minute ago"}, {60, "1 minute ago"},
      {7199, "119 minutes ago"},       {7200, "2 hours ago"},      {3 * 3600 + 60, "3 hours ago"},
      {2 * 86400 - 1, "47 hours ago"}, {2 * 86400, "2 days ago"},  {400 * 86400, "400 days ago"},
  };
  for (const auto& [seconds, text] : ages) EXPECT_EQ(AgeText(1000000, 1000000 + seconds), text);

  struct Timeout {
    std::string text;
    long seconds;
    bool warned;
  };
  const Timeout timeouts[] = {
      {"", 60, false},  {"2", 2, false},  {"60", 60, false}, {"0", 60, true},
      {"61", 60, true}, {"-1", 60, true}, {"2s", 60, true},  {"99999999999", 60, true},
  };
  for (const Timeout& timeout : timeouts) {
    std::vector<std::string> warnings;
    const FetchSettings settings =
        ReadFetchSettings({"", "/home/u", "", timeout.text}, CacheUse::kAsk, warnings);
    EXPECT_EQ(settings.transferSeconds, timeout.seconds) << timeout.text;
    EXPECT_EQ(warnings.size(), timeout.warned ? 1u : 0u) << timeout.text;
  }
  std::vector<std::string> warnings;
  EXPECT_EQ(ReadFetchSettings({"", "", "", "0"}, CacheUse::kAsk, warnings).cacheFolder, "");
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "WEKSET_FETCH_TIMEOUT takes seconds from 1 to 60, not 0; the limit "
                          "stays 60 seconds"});
  EXPECT_EQ(CacheFolder("/tmp/c", "/home/u"), "/tmp/c/wekset");
  EXPECT_EQ(CacheFolder("relative", "/home/u"), "/home/u/.cache/wekset");
  EXPECT_EQ(CacheFolder("", "/home/u"), "/home/u/.cache/wekset");
  EXPECT_EQ(CacheFolder("", ""), "");
}

TEST(KnownZone, LoadsOnlyNamesThatTheZoneDatabaseLists) {
  struct Case {
    std::string name;
    bool withPrefix;
    const char* zone;  // the location of the zone found; null: none
  };
  const Case cases[] = {
      {"Europe/Berlin", false, "Europe/Berlin"},
      {"US/Eastern", false, "US/Eastern"},  // a link
      {"W. Europe Standard Time", false, "Europe/Berlin"},
      {"Foo/Europe/Berlin", false, nullptr},
      {"Foo/Europe/Berlin", true, "Europe/Berlin"},
      {"/mozilla.org/20050126_1/America/New_York", true, "America/New_York"},
      {"../../../etc/passwd", true, nullptr},
      {"/proc/self/environ", true, nullptr},
      {"../../../dev/tty", true, nullptr},
      {"Europe/../../../etc/passwd", true, nullptr},
      {"", true, nullptr},
  };
  const ZoneNames names = ZoneNames::Read();
  for (const Case& c : cases) {
    icaltimezone* zone = KnownZone(names, c.name, c.withPrefix);
    if (c.zone == nullptr) {
      EXPECT_EQ(zone, nullptr) << c.name;
    } else {
      ASSERT_NE(zone, nullptr) << c.name;
      EXPECT_STREQ(icaltimezone_get_location(zone), c.zone) << c.name;
    }
  }
}

TEST(TexText, EscapesTeXsCharactersAndCutsAtWholeCharacters) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string escaped;
    bool cut;
  };
  const Case cases[] = {
      {"50% & $5 #1 {c}", 100, "50\\% \\& \\$5 \\#1 \\{c\\}", false},
      {"a_b x^2 ~ \\", 100,
       "a\\texttt{\\char95}b x\\texttt{\\char94}2 \\texttt{\\char126} \\textbackslash{}", false},
      {"tab\there\nline\x7f", 100, "tab here line ", false},
      {"Café Zoë 가족", 100, "Café Zoë 가족", false},
      {"abc%", 4, "abc", true},         // the escape takes two bytes
      {"Caf\xC3\xA9", 4, "Caf", true},  // é takes two bytes
      {"가족", 5, "가", true},          // a Hangul syllable takes three
      {"", 0, "", false},
  };
  for (const Case& c : cases) {
    bool cut = false;
    EXPECT_EQ(TexText(c.text, c.limit, cut), c.escaped) << c.text;
    EXPECT_EQ(cut, c.cut) << c.text;
  }
}

DayEvent Day(int d, bool timed, int minutes, std::string_view summary, int number = 1,
             int count = 1, std::string_view location = "") {
  DayEvent event;
  // Days of January, and of February from 32 on.
  event.day = std::chrono::sys_days{year{2027} / month{1} / day{1}} + std::chrono::days{d - 1};
  event.timed = timed;
  event.minutes = minutes;
  event.summary = summary;
  event.location = location;
  event.dayNumber = number;
  event.dayCount = count;
  event.file = "a.ics";
  return event;
}

TEST(CalendarSourceText, WritesTheHeaderMonthsAndSortedEventLines) {
  struct Case {
    const char* name;
    ImportOptions options;
    DayEvents days;
    std::string source;
    std::vector<std::string> warnings;
  };
  ImportOptions body;
  body.body = true;
  ImportOptions details;
  details.details = true;
  details.weeks = 2;
  const std::string longSummary(520, 'x');
  const Case cases[] = {
      {"sorted by day, all-day first, then time, then summary",
       {},
       {{Day(5, true, 600, "B"), Day(4, true, 540, "Late"), Day(4, false, 0, "All day"),
         Day(4, true, 540, "Early"), Day(31, false, 0, "Trip", 2, 3)}},
       "2027/01/06 06 06\n-2027/01\n04 All day\n04 09:00 Early\n04 09:00 Late\n05 10:00 B\n"
       "31 Trip (day 2 of 3)\n",
       {}},
      {"a month marker for each month, none before a body",
       body,
       {{Day(4, false, 0, ""), Day(32, false, 0, "")}},
       "-2027/01\n04 (no title)\n-2027/02\n01 (no title)\n",
       {}},
      {"the location on a line of its own",
       details,
       {{Day(4, true, 0, "Dentist", 1, 1, "Room 2 & 3")}},
       "2027/01/06 02 06\n-2027/01\n04 00:00 Dentist\n   Room 2 \\& 3\n",
       {}},
      {"a summary cut to wekset's 511 bytes",
       {},
       {{Day(4, true, 0, longSummary)}},
       "2027/01/06 06 06\n-2027/01\n04 00:00 " + std::string(505, 'x') + "\n",
       {"a.ics: cut the summary of \"" + std::string(80, 'x') + "…\" to fit wekset's 511 bytes"}},
  };
  for (const Case& c : cases) {
    DayEvents days = c.days;
    std::vector<std::string> warnings;
    EXPECT_EQ(CalendarSourceText(c.options, year{2027} / month{1} / day{6}, days, warnings),
              c.source)
        << c.name;
    EXPECT_EQ(warnings, c.warnings) << c.name;
  }
}

// Calendar text in memory, read and laid out on the five weeks from Sunday
// 3 January 2027 in UTC: each event's lines, in the order laid out, and the
// warnings.
struct LaidOut {
  std::vector<std::string> lines;  // "DAY SUMMARY", the day of January
  std::vector<std::string> warnings;
};

LaidOut LayOutText(const std::string& body, std::size_t keep = 3659) {
  LaidOut out;
  std::string error;
  const std::optional<CalendarText> text = ReadCalendarText(
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:test\r\n" + body + "END:VCALENDAR\r\n",
      out.warnings, error);
  if (!text) return {{"error: " + error}, out.warnings};
  static const ZoneNames names = ZoneNames::Read();
  CalendarEvents events;
  if (!events.Add(*text, "a.ics", names, error)) return {{"error: " + error}, out.warnings};
  const std::chrono::sys_days first{year{2027} / month{1} / day{3}};
  const DayEvents days = events.LayOut({first, first + std::chrono::weeks{5}},
                                       icaltimezone_get_utc_timezone(), {keep}, out.warnings);
  for (const DayEvent& event : days.events) {
    out.lines.push_back(std::to_string(unsigned(year_month_day{event.day}.day())) + " " +
                        std::string(event.summary));
  }
  return out;
}

std::string Event(const std::string& uid, const std::string& start, const std::string& more = "") {
  return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:" + start + "\r\nSUMMARY:" + uid + "\r\n" +
         more + "END:VEVENT\r\n";
}

TEST(LayOut, SharesTheTableOutAmongTheEvents) {
  struct Case {
    const char* name;
    std::string body;
    std::size_t keep;
    std::vector<std::string> lines;
    std::vector<std::string> warnings;
  };
  const std::string daily = "RRULE:FREQ=DAILY\r\n";
  const Case cases[] = {
      {"room for all",
       Event("A", "20270104T100000Z") + Event("B", "20270105T100000Z"),
       3,
       {"4 A", "5 B"},
       {}},
      {"a daily event takes what the others leave",
       Event("Daily", "20270104T100000Z", daily) + Event("B", "20270105T100000Z"),
       4,
       {"4 Daily", "5 Daily", "6 Daily", "5 B"},
       {"a.ics: the event \"Daily\": only its first 3 lines in the window are kept, its "
        "share of wekset's 4"}},
      {"two daily events share alike",
       Event("D1", "20270104T100000Z", daily) + Event("D2", "20270104T110000Z", daily),
       5,
       {"4 D1", "5 D1", "6 D1", "4 D2", "5 D2"},
       {"a.ics: the event \"D1\": only its first 3 lines in the window are kept, its share of "
        "wekset's 5",
        "a.ics: the event \"D2\": only its first 2 lines in the window are kept, its share of "
        "wekset's 5"}},
      {"more events than room: the earliest",
       Event("C", "20270106T100000Z") + Event("A", "20270104T100000Z") +
           Event("B", "20270105T100000Z"),
       2,
       {"4 A", "5 B"},
       {"1 event with 1 line in the window were left out, past wekset's 2"}},
  };
  for (const Case& c : cases) {
    const LaidOut out = LayOutText(c.body, c.keep);
    EXPECT_EQ(out.lines, c.lines) << c.name;
    EXPECT_EQ(out.warnings, c.warnings) << c.name;
  }
}

// Calendar text in memory, read, laid out on the weeks from a Sunday in a
// local zone, and written as a source's body: the whole text, and the
// warnings.
struct Imported {
  std::string source;
  std::vector<std::string> warnings;
};

Imported Import(const std::string& body, std::chrono::year_month_day from, int weeks,
                const char* zone = "UTC") {
  Imported out;
  std::string error;
  const std::optional<CalendarText> text = ReadCalendarText(
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:test\r\n" + body + "END:VCALENDAR\r\n",
      out.warnings, error);
  static const ZoneNames names = ZoneNames::Read();
  CalendarEvents events;
  if (!text || !events.Add(*text, "a.ics", names, error)) return {"error: " + error, out.warnings};
  const std::chrono::sys_days first{from};
  DayEvents days = events.LayOut({first, first + std::chrono::weeks{weeks}},
                                 KnownZone(names, zone, false), {3659}, out.warnings);
  ImportOptions options;
  options.body = true;
  out.source = CalendarSourceText(options, from, days, out.warnings);
  return out;
}

// One row for each rule of RFC 5545, or expectation of a calendar's user,
// that wekset-ics once got wrong; the lines worked out by hand.
TEST(Import, ReadsWhatCalendarAppsWrite) {
  struct Case {
    const char* name;
    std::string body;
    std::chrono::year_month_day from;
    int weeks;
    const char* zone;
    std::string source;
    std::vector<std::string> warnings;
  };
  const auto event = [](const std::string& lines) {
    return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n";
  };
  const std::chrono::year_month_day january{year{2027} / month{1} / day{3}};
  const Case cases[] = {
      {"an event without a UID is a series of its own",
       event("DTSTART:20270105T100000Z\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
             "RDATE:20270106T120000Z\r\nSUMMARY:No UID\r\n"),
       january,
       3,
       "UTC",
       "-2027/01\n05 10:00 No UID\n06 12:00 No UID\n12 10:00 No UID\n19 10:00 No UID\n",
       {}},
      {"this and future moves the later occurrences that no override of their own names",
       event("UID:d\r\nDTSTART:20270104T100000Z\r\nRRULE:FREQ=DAILY;COUNT=6\r\nSUMMARY:Daily\r\n") +
           event("UID:d\r\nRECURRENCE-ID;RANGE=THISANDFUTURE:20270106T100000Z\r\n"
                 "DTSTART:20270106T120000Z\r\nSUMMARY:Moved\r\n") +
           event("UID:d\r\nRECURRENCE-ID:20270107T100000Z\r\nDTSTART:20270107T150000Z\r\n"
                 "SUMMARY:Own\r\n"),
       january,
       1,
       "UTC",
       "-2027/01\n04 10:00 Daily\n05 10:00 Daily\n06 12:00 Moved\n07 15:00 Own\n"
       "08 12:00 Moved\n09 12:00 Moved\n",
       {}},
      {"of two ranges, the later moves its own occurrences by its own shift",
       event("UID:d\r\nDTSTART:20270104T100000Z\r\nRRULE:FREQ=DAILY;COUNT=6\r\nSUMMARY:Daily\r\n") +
           event("UID:d\r\nRECURRENCE-ID;RANGE=THISANDFUTURE:20270105T100000Z\r\n"
                 "DTSTART:20270105T120000Z\r\nSUMMARY:Two later\r\n") +
           event("UID:d\r\nRECURRENCE-ID;RANGE=THISANDFUTURE:20270108T100000Z\r\n"
                 "DTSTART:20270108T110000Z\r\nSUMMARY:One later\r\n"),
       january,
       1,
       "UTC",
       "-2027/01\n04 10:00 Daily\n05 12:00 Two later\n06 12:00 Two later\n"
       "07 12:00 Two later\n08 11:00 One later\n09 11:00 One later\n",
       {}},
      {"a day of a DURATION is nominal across a change of the clocks",
       event("UID:n\r\nDTSTART;TZID=Europe/Berlin:20270327T053000\r\nDURATION:P1D\r\n"
             "SUMMARY:Nominal\r\n") +
           event("UID:e\r\nDTSTART;TZID=Europe/Berlin:20270327T053000\r\nDURATION:PT24H\r\n"
                 "SUMMARY:Exact\r\n"),
       year{2027} / month{3} / day{21},
       2,
       "Europe/Berlin",
       "-2027/03\n27 05:30 Exact, until the 28th\n27 05:30-05:30 Nominal\n28 Exact (day 2 of 2)\n",
       {}},
      {"BYWEEKNO counts ISO weeks, which may begin in December",
       event(
           "UID:w\r\nDTSTART:20251229T090000Z\r\nRRULE:FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO;COUNT=3\r\n"
           "SUMMARY:Week one\r\n") +
           event("UID:s\r\nDTSTART:20241230T090000Z\r\nRRULE:FREQ=YEARLY;BYWEEKNO=1;COUNT=7\r\n"
                 "SUMMARY:Seven\r\n"),
       year{2024} / month{12} / day{29},
       320,
       "UTC",
       "-2024/12\n30 09:00 Seven\n-2025/12\n29 09:00 Seven\n29 09:00 Week one\n"
       "-2027/01\n04 09:00 Seven\n04 09:00 Week one\n-2028/01\n03 09:00 Seven\n"
       "03 09:00 Week one\n-2029/01\n01 09:00 Seven\n-2029/12\n31 09:00 Seven\n"
       "-2030/12\n30 09:00 Seven\n",
       {}},
      {"a fold may split a character",
       event("UID:f\r\nDTSTART:20270105T100000Z\r\nSUMMARY:Gr\xC3\r\n \xBC\xC3\r\n\t\x9F"
             "e\r\n"),
       january,
       1,
       "UTC",
       "-2027/01\n05 10:00 Grüße\n",
       {}},
      {"an occurrence that was moved, then excluded by a newer version, is gone",
       event("UID:m\r\nSEQUENCE:0\r\nDTSTART:20270104T100000Z\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
             "SUMMARY:First\r\n") +
           event("UID:m\r\nSEQUENCE:0\r\nRECURRENCE-ID:20270106T100000Z\r\n"
                 "DTSTART:20270106T150000Z\r\nSUMMARY:Moved\r\n") +
           event("UID:m\r\nSEQUENCE:1\r\nDTSTART:20270104T100000Z\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
                 "EXDATE:20270106T100000Z\r\nSUMMARY:Second\r\n"),
       january,
       1,
       "UTC",
       "-2027/01\n04 10:00 Second\n05 10:00 Second\n07 10:00 Second\n08 10:00 Second\n",
       {}},
      {"an impossible DURATION is told",
       event("UID:p\r\nDTSTART:20270105T100000Z\r\nDURATION:P999999999999999999W\r\n"
             "SUMMARY:Forever\r\n"),
       january,
       1,
       "UTC",
       "-2027/01\n05 10:00 Forever\n",
       {"a.ics: the event \"Forever\": its DURATION is negative or longer than a calendar can "
        "show, so the event is shown without its end"}},
      {"a misspelt part of a rule is left out",
       event("UID:u\r\nDTSTART:20270105T090000Z\r\nRRULE:FREQ=WEEKLY;UNTL=20270112T000000Z\r\n"
             "SUMMARY:Weekly\r\n"),
       january,
       2,
       "UTC",
       "-2027/01\n05 09:00 Weekly\n12 09:00 Weekly\n",
       {"a.ics: the event \"Weekly\": its rule \"FREQ=WEEKLY;UNTL=20270112T000000Z\" has a part "
        "\"UNTL\" that rules have not, so it is read without it"}},
      {"a yearly rule of another calendar follows ICU's dates of it, and says so",
       event("UID:c\r\nDTSTART;VALUE=DATE:20260217\r\nRRULE:RSCALE=CHINESE;FREQ=YEARLY\r\n"
             "SUMMARY:New year\r\n") +
           event("UID:h\r\nDTSTART;VALUE=DATE:20260217\r\n"
                 "RRULE:RSCALE=CHINESE;FREQ=MONTHLY\r\nSUMMARY:Monthly\r\n"),
       year{2026} / month{2} / day{15},
       60,
       "UTC",
       "-2026/02\n17 Monthly\n17 New year\n-2027/02\n07 New year\n",
       {"a.ics: the event \"New year\": its rule \"RSCALE=CHINESE;FREQ=YEARLY\" counts in another "
        "calendar, whose dates are ICU's, which may differ from the official calendar's by a day",
        "a.ics: the event \"Monthly\": its rule \"RSCALE=CHINESE;FREQ=MONTHLY\" counts in a "
        "calendar other than the Gregorian one in a way that wekset-ics does not follow, so only "
        "its first occurrence is shown"}},
      {"a timed event into the night shows its end, one of days the last of them",
       event("UID:b\r\nDTSTART:20270105T233000Z\r\nDTEND:20270106T003000Z\r\n"
             "SUMMARY:Night bus\r\n") +
           event("UID:k\r\nDTSTART:20270106T090000Z\r\nDTEND:20270108T170000Z\r\n"
                 "SUMMARY:Conference\r\n"),
       january,
       1,
       "UTC",
       "-2027/01\n05 23:30-00:30 Night bus\n06 09:00 Conference, until the 8th\n"
       "07 Conference (day 2 of 3)\n08 Conference (day 3 of 3)\n",
       {}},
      {"floating times are in the calendar's X-WR-TIMEZONE",
       "X-WR-TIMEZONE:America/New_York\r\n" +
           event("UID:x\r\nDTSTART:20270105T100000\r\nSUMMARY:Floating\r\n"),
       january,
       1,
       "UTC",
       "-2027/01\n05 15:00 Floating\n",
       {}},
  };
  for (const Case& c : cases) {
    const Imported out = Import(c.body, c.from, c.weeks, c.zone);
    EXPECT_EQ(out.source, c.source) << c.name;
    EXPECT_EQ(out.warnings, c.warnings) << c.name;
  }
}

}  // namespace
}  // namespace wekset::ics
