// Which About-box sequence plays and where in it the box is. The indices live in the pet
// state beside the sequences; the pet's own behaviour never touches them.
#include "behaviour/engine.h"

#include "behaviour/pet_state.h"
#include "behaviour/random.h"

void pick_about_sequence(pet_state_record *pet)
{
    if (pet->about_sequence_count == 0)
        return;
    pet->about_sequence = random_draw(&pet->random_state) % pet->about_sequence_count;
    pet->about_frame = 0;
}

static void advance_about_frame(pet_state_record *pet)
{
    if (pet->about_sequence_count == 0)
        return;
    const about_sequence_record &sequence = pet->about_sequences[pet->about_sequence];
    pet->about_frame++;
    if (pet->about_frame >= sequence.image_count)
        pet->about_frame = 0;
}

int current_about_image(const pet_state_record *pet)
{
    if (pet->about_sequence_count == 0)
        return 1;
    const about_sequence_record &sequence = pet->about_sequences[pet->about_sequence];
    return sequence.images[pet->about_frame];
}

void about_tick(pet_state_record *pet, int first_frame_pending)
{
    if (!first_frame_pending)
        advance_about_frame(pet);
    pet->about_scroll -= scroll_step;
    if (pet->about_scroll < 0)
        pet->about_scroll = hole_pitch - scroll_step;
}

int32_t about_film_scroll(const pet_state_record *pet) { return pet->about_scroll; }
