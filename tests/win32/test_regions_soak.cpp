// The real program ticked 100,000 times in each display mode: afterwards the process holds
// as many GDI objects and heap blocks as it did after start-up, so no shape, backdrop or
// paint leaks, however often the frame changes. The first ticks run with the window shown,
// so that the paints they ask for happen too; the rest with it hidden, which costs Wine a
// quarter of the time (X is left out) and runs the same shape and move code.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>

#include "behaviour/allocation.h"
#include "behaviour/pet_state.h"
#include "win32/program.h"
#include "support/gdi_objects.h"
#include "support/message_recorder.h"
#include "support/regions.h"
#include "support/test_pet.h"

enum { soak_ticks = 100000, shown_ticks = 2000 };

TEST(RegionSoak, TicksInEachModeHoldNoMoreGdiObjects)
{
    for (int mode = 0; mode <= 2; mode++) {
        start_recording_boxes();
        ASSERT_EQ(1, start_test_pet(settings_with_mode(mode), SW_SHOWNOACTIVATE)) << describe_recorded_boxes();
        KillTimer(test_window(), 1);  // the ticks below are the only ones
        pump_waiting_messages();
        long objects = gdi_objects_in_use();
        long blocks = allocation_live_blocks();
        long frame_changes = 0, moves = 0;
        DWORD started = GetTickCount();
        for (int tick = 0; tick < soak_ticks; tick++) {
            if (tick == shown_ticks)
                ShowWindow(test_window(), SW_HIDE);
            int32_t x = test_pet()->x, y = test_pet()->y, image = test_pet()->draw_image, mirrored = test_pet()->draw_mirrored;
            SendMessageA(test_window(), WM_TIMER, 1, 0);
            pump_waiting_messages();  // the paints the moves asked for
            frame_changes += image != test_pet()->draw_image || mirrored != test_pet()->draw_mirrored;
            moves += x != test_pet()->x || y != test_pet()->y;
        }
        DWORD took = GetTickCount() - started;
        EXPECT_EQ(objects, gdi_objects_in_use()) << "mode " << mode << ", after " << soak_ticks << " ticks";
        EXPECT_EQ(blocks, allocation_live_blocks()) << "mode " << mode << ": heap blocks";
        EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
        printf("mode %d: %d ticks (%ld changed the frame, %ld moved the pet) in %lu ms, GDI objects %ld after "
               "start-up and after the ticks\n",
               mode, (int)soak_ticks, frame_changes, moves, took, objects);
        end_test_pet();
        stop_recording_boxes();
    }
}
