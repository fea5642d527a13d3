// Which About-box sequence plays and where in it the box is. The indices live in the pet
// state beside the sequences; the pet's own behaviour never touches them.
#include "behaviour/about_sequence.h"

#include "behaviour/pet_state.h"
#include "behaviour/random.h"

void pick_about_sequence(void)
{
    pet_state->about_sequence = random_draw() % pet_state->about_sequence_count;
    pet_state->about_frame = 0;
}

void advance_about_frame(void)
{
    const about_sequence_record &sequence = pet_state->about_sequences[pet_state->about_sequence];
    pet_state->about_frame++;
    if (pet_state->about_frame >= sequence.image_count)
        pet_state->about_frame = 0;
}

int current_about_image(void)
{
    const about_sequence_record &sequence = pet_state->about_sequences[pet_state->about_sequence];
    return sequence.images[pet_state->about_frame];
}

void about_tick(int first_frame_pending)
{
    if (!first_frame_pending)
        advance_about_frame();
    pet_state->about_scroll -= scroll_step;
    if (pet_state->about_scroll < 0)
        pet_state->about_scroll = hole_pitch - scroll_step;
}
