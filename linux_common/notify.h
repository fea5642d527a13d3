// A message for the desktop's notifications (org.freedesktop.Notifications on the session
// bus), for what a user started from the desktop's menu would otherwise never see.
#pragma once

// Shows `text` as a notification titled "Moony Paws", where a notification server runs.
// Best effort: sent without waiting for an answer; nothing with no bus. The caller writes
// the message to standard error as well.
void notify_desktop(const char *text);
