# Failures a user can only meet with a damaged program file: a copy of the exe with one
# resource hidden or cut short, made by the probe with the Win32 tests' own code
# (tests/win32/support/damaged_resource.h). The Win32 tests (test_startup_failures,
# test_about_box) go through every such message with fixture modules; here a few cases
# check the real exe from start to end: the warning box, then exit code 0, no crash, and no
# window shown when start-up failed. The failures of GDI calls themselves cannot be caused
# from outside.

e2e_tests+=(damaged_resources)

# name | resource type | id | damage | mode | box text | when ("start" or "about")
fault_cases=(
    "sprite_sheet_short|$RT_BITMAP|$IDB_SPRITES|height 210|1|Unexpected error: Data error in bitmap image|start"
    "silhouette_missing_mode_0|$RT_BITMAP|$IDB_SILHOUETTE|hide|0||start"
    "about_film_missing|$RT_BITMAP|$IDB_FILM_FRAME|hide|0|Fail to load bitmap image|about"
)

test_damaged_resources() {
    local case name type id damage mode box when
    for case in "${fault_cases[@]}"; do
        IFS='|' read -r name type id damage mode box when <<<"$case"
        new_run "fault_$name" Mode=$mode Timer=500
        if ! probe_in "$pet_dir" damage-resource moony-paws.exe moony-paws.exe "$type" "$id" $damage >/dev/null; then
            fail "$name: could not damage the exe"
            continue
        fi
        start_pet
        if [ "$when" = about ]; then
            read_pet wait-pet 15000 || { fail "$name: no pet window"; stop_pet; continue; }
            open_menu && choose a || { fail "$name: no menu"; stop_pet; continue; }
        fi
        if [ -z "$box" ]; then
            read_pet wait-pet 15000 || { wait_exit 0; fail "$name: no pet window (exit code $pet_exit)"; }
            ! read_box 1000 || fail "$name: unexpected box: $window_statics"
            stop_pet
            continue
        fi
        if ! read_box 15000; then
            wait_exit 0
            fail "$name: no box (exit code $pet_exit)"
            stop_pet
            continue
        fi
        expect_eq "$box" "$window_statics" "$name: box text"
        if [ "$when" = start ]; then
            read_pet
            [ "${pet[visible]:-0}" = 1 ] && fail "$name: the pet window was shown although start-up failed"
        fi
        answer_box || fail "$name: the box did not go on Enter"
        wait_exit 10
        expect_eq 0 "$pet_exit" "$name: exit code"
        fault_in_log "$name"
        stop_pet
        expect_eq "" "$(stray_files)" "$name: files written beside the exe"
    done
}
