#include <cstdio>

// The game shell does not exist yet; say so instead of failing silently.
int main()
{
    std::fprintf(stderr,
                 "maz: the engine's application and the game shell are not built yet; "
                 "there is nothing to start.\n");
    return 0;
}
