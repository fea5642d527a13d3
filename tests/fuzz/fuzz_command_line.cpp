// The command line under the fuzzer: read_command_line over any arguments, against a plain
// model of its rule (the first --help or --version answers, a --seed takes the next
// argument, which must be 0 to 4294967295 in decimal digits, a bad one stops the reading,
// the last good seed counts, anything else is ignored), and parse_seed on every argument.
// The answer's text must end inside its buffer and say what the rule says. Any difference,
// or a sanitizer's report, aborts the run.
//
// Input: the arguments after the program's name, each ending at a NUL byte; an argument of
// the single byte 0xFF stands for a null pointer in argv.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "behaviour/command_line.h"
#include "behaviour/platform.h"
#include "behaviour/random.h"

enum { most_arguments = 64 };

void platform_message(const char *, int) {}

static void fail(const char *what, const std::string &detail)
{
    fprintf(stderr, "fuzz_command_line: %s: %s\n", what, detail.c_str());
    abort();
}

// The model of a seed: one or more decimal digits worth at most 4294967295, nothing else.
static int model_seed(const char *text, uint32_t *seed)
{
    if (!text || !*text)
        return 0;
    uint64_t value = 0;
    for (const char *c = text; *c; c++) {
        if (*c < '0' || *c > '9')
            return 0;
        value = value * 10 + (uint64_t)(*c - '0');
        if (value > UINT32_MAX)
            return 0;
    }
    *seed = (uint32_t)value;
    return 1;
}

static int starts_with(const char *text, const std::string &start)
{
    return strncmp(text, start.c_str(), start.size()) == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<std::string> texts;
    std::vector<int> is_null;
    size_t at = 0;
    while (at < size && texts.size() < most_arguments) {
        size_t end = at;
        while (end < size && data[end] != 0)
            end++;
        texts.emplace_back((const char *)data + at, end - at);
        is_null.push_back(end - at == 1 && data[at] == 0xFF);
        at = end + 1;
    }
    std::vector<const char *> argv = {"moony-paws"};
    for (size_t i = 0; i < texts.size(); i++)
        argv.push_back(is_null[i] ? nullptr : texts[i].c_str());
    const int argc = (int)argv.size();

    // The model.
    int request = run_pet_request, has_seed = 0;
    uint32_t seed = 0;
    std::string lead;  // how the text must start
    for (int i = 1; i < argc; i++) {
        const char *argument = argv[i];
        if (!argument)
            continue;
        if (strcmp(argument, "--help") == 0) {
            request = show_help_request;
            lead = "Usage: moony-paws [--seed N]";
            break;
        }
        if (strcmp(argument, "--version") == 0) {
            request = show_version_request;
            lead = "moony-paws ";
            break;
        }
        if (strcmp(argument, "--seed") != 0)
            continue;
        const char *value = i + 1 < argc ? argv[++i] : nullptr;
        uint32_t parsed;
        if (!model_seed(value, &parsed)) {
            request = bad_arguments_request;
            lead = value ? "'" + std::string(value).substr(0, 64) + "' is not a seed.\n\nUsage: "
                         : "--seed needs a number.\n\nUsage: ";
            break;
        }
        has_seed = 1;
        seed = parsed;
    }

    command_line line;
    memset(&line, 0x5a, sizeof line);  // nothing may be left from before
    read_command_line(argc, argv.data(), "moony-paws", &line);

    std::string all;
    for (int i = 1; i < argc; i++)
        all += std::string(" [") + (argv[i] ? argv[i] : "(null)") + "]";
    if (!memchr(line.text, 0, sizeof line.text))
        fail("a text without its end", all);
    if (line.request != request)
        fail("another request", all);
    if (line.has_seed != has_seed || (has_seed && line.seed != seed))
        fail("another seed", all);
    if (request == run_pet_request ? line.text[0] != 0 : !starts_with(line.text, lead))
        fail("another text", all + " -> " + line.text);

    for (int i = 1; i < argc; i++) {
        uint32_t want = 0, got = 0;
        int wanted = model_seed(argv[i], &want);
        if (parse_seed(argv[i], &got) != wanted || (wanted && got != want))
            fail("parse_seed reads a seed otherwise", argv[i] ? argv[i] : "(null)");
    }
    return 0;
}
