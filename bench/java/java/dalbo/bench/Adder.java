package dalbo.bench;

public final class Adder {
    private Adder() {}

    public static int sum(int a, int b) { return a + b; }
}
