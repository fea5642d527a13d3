// Writes the built-in behaviour script in the fuzzer's text form, the first seed of the
// corpus: fuzz_write_seed > tests/fuzz/corpus/builtin.txt
#include <stdio.h>

#include "behaviour/script_tables.h"
#include "script_text.h"

int main(void)
{
    if (!write_text_script(stdout, &builtin_script) || fflush(stdout) != 0) {
        fprintf(stderr, "fuzz_write_seed: the built-in script does not fit the text form\n");
        return 1;
    }
    return 0;
}
