#include <cstdio>

int main() {
    std::puts("finbite: the game is not wired up yet");
    return 0;
}
