// Reads tambril.dat and writes tambril.sol, as the task says: the marking
// rule applied step by step until the state of two steps ago comes back
// (marked sets only grow from a step to the one two steps later), the
// largest count seen, the initial one included.
#include <cstdio>
#include <vector>

int main() {
    std::FILE *in = std::fopen("tambril.dat", "r");
    if (!in) return 1;
    int n = 0, m = 0;
    if (std::fscanf(in, "%d", &n) != 1) return 1;
    std::vector<char> now(n + 1);
    for (int v = 1; v <= n; ++v) {
        int mark = 0;
        if (std::fscanf(in, "%d", &mark) != 1) return 1;
        now[v] = mark != 0;
    }
    if (std::fscanf(in, "%d", &m) != 1) m = 0;
    std::vector<std::vector<int>> next_to(n + 1);
    for (int e = 0; e < m; ++e) {
        int x = 0, y = 0;
        if (std::fscanf(in, "%d %d", &x, &y) != 2) return 1;
        next_to[x].push_back(y);
        next_to[y].push_back(x);
    }
    std::fclose(in);
    auto count = [n](const std::vector<char> &marks) {
        int c = 0;
        for (int v = 1; v <= n; ++v) c += marks[v];
        return c;
    };
    int best = count(now);
    std::vector<char> before(n + 1, 2), after(n + 1);   // before: the state a step before now
    for (;;) {
        for (int v = 1; v <= n; ++v) {
            after[v] = 0;
            for (int u : next_to[v]) after[v] |= now[u];
        }
        if (count(after) > best) best = count(after);
        if (after == before) break;
        before.swap(now);
        now.swap(after);
    }
    std::FILE *out = std::fopen("tambril.sol", "w");
    if (!out) return 1;
    std::fprintf(out, "%d\n", best);
    return std::fclose(out) == 0 ? 0 : 1;
}
