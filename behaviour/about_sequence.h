// Which About-box sequence plays and where in it the box is: the box's platform-free logic.
#pragma once

void pick_about_sequence(void);   // a random sequence, from its first image
void advance_about_frame(void);   // the next image, back to the first after the last
int current_about_image(void);    // signed one-based image: negative is drawn mirrored
