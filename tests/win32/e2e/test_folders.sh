# The program unzipped into folders a user may have: named in other alphabets, or with a
# path of 300 characters. Its settings file is read there and the Option dialog saves it
# there, and nothing goes to the Windows folder.

e2e_tests+=(settings_in_other_alphabets settings_in_a_long_folder)

every_settings_key=(Mode "Top Margin" "Bottom Margin" "Left Margin" "Right Margin" Timer Scale
                    "Work Area" "Full Screen" "Walk On Windows" Cats)

# settings_lines FILE: "KEY=VALUE " for every key of the table, in the table's order, as the
# file holds them ("KEY=missing" for one it lacks).
settings_lines() {
    local key line text=""
    for key in "${every_settings_key[@]}"; do
        line=$(tr -d '\r' <"$1" 2>/dev/null | grep -m1 "^$key=") || line="$key=missing"
        text+="$line "
    done
    echo "$text"
}

# folder_settings_check DIR WHAT: the exe in DIR with Scale=2 and a slow tick: the window
# is 84 by 84, the Option dialog's OK with a new speed writes every key into DIR/mpaws.ini,
# beside which nothing else appears, and the Windows folder gets no settings file.
folder_settings_check() {
    local dir=$1 what=$2 windows_ini=$WINEPREFIX/drive_c/windows/mpaws.ini
    rm -rf "$dir"
    use_run_folder "$dir"
    write_settings Scale=2 Timer=700
    start_pet
    if ! read_pet wait-pet 15000; then
        fail "$what: no pet window within 15 s"
        return
    fi
    expect_eq "84 84" "${pet[w]} ${pet[h]}" "$what: the pet window with Scale=2"
    local pet_size=${pet[w]}  # the driver looks for a window of this side
    pet_xid=""
    if open_menu && choose o && read_window "$option_title" 5000; then
        set_field $IDC_SPEED 300
        click_control $IDOK
        probe wait-gone "$option_title" 5000 >/dev/null || fail "$what: the dialog stayed open after OK"
    else
        fail "$what: no Option dialog from the menu"
    fi
    expect_eq "Mode=1 Top Margin=0 Bottom Margin=0 Left Margin=0 Right Margin=0 Timer=300 Scale=2 Work Area=0 Full Screen=1 Walk On Windows=0 Cats=1 Tray Icon=1 " \
        "$(settings_lines "$dir/mpaws.ini")" "$what: mpaws.ini after OK"
    expect_eq "" "$(stray_files)" "$what: files written beside the exe"
    [ -e "$windows_ini" ] && fail "$what: a settings file in the Windows folder"
    fault_in_log "$what"
    stop_pet
}

test_settings_in_other_alphabets() {
    local name
    for name in "Zoë's Cät Ψ" "Ελληνικά" "Кошка на столе" "猫のフォルダ"; do
        folder_settings_check "$runs_dir/$name" "folder '$name'"
    done
}

# The folder's Windows path ("Z:" and the Unix path) is 300 characters long: past what the
# profile functions take.
test_settings_in_a_long_folder() {
    local dir=$runs_dir/long part
    while [ $((2 + ${#dir})) -lt 300 ]; do
        part=$((300 - 2 - ${#dir} - 1))
        [ $part -gt 200 ] && part=150
        dir+=/$(printf 'f%.0s' $(seq 1 $part))
    done
    expect_eq 300 $((2 + ${#dir})) "the folder's length as Windows sees it"
    folder_settings_check "$dir" "folder of 300 characters"
    rm -rf "$runs_dir/long"
}
