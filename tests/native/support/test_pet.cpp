// The native tests' one pet at a time.
#include "support/test_pet.h"

pet_state_record *pet_state;

int start_test_pet(const pet_world *world, const Settings *settings, int32_t index)
{
    free_test_pet();
    pet_state = pet_start(world, settings, index);
    return pet_state != 0;
}

void free_test_pet(void)
{
    free_pet_state(pet_state);
    pet_state = 0;
}
