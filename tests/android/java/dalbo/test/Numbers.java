package dalbo.test;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// Members of every kind the bridge converts, for the bridge's own tests and benchmark.
public class Numbers {
    public static int sum(int a, int b) { return a + b; }
    public static long twice(long value) { return 2 * value; }
    public static boolean not(boolean value) { return !value; }
    public static float half(float value) { return value / 2; }
    public static double third(double value) { return value / 3; }
    public static String echo(String text) { return text; }
    public static int length(CharSequence text) { return text == null ? -1 : text.length(); }
    public static int[] reversed(int[] values) {
        int[] out = new int[values.length];
        for (int i = 0; i < values.length; ++i) out[i] = values[values.length - 1 - i];
        return out;
    }
    public static String[] split(String text) { return text.split(","); }
    public static String joined(String[] texts) { return String.join("+", texts); }
    public static ArrayList<String> listOf(String text) { return new ArrayList<>(Arrays.asList(text.split(","))); }
    public static String joinedList(List<String> texts) { return texts == null ? "null" : String.join("+", texts); }
    public static List<Object> mixedList() { return new ArrayList<>(Arrays.asList("a", 1)); }
    public static String describe(Object value) { return value == null ? "null" : value.getClass().getName(); }
    public static void fail(String message) { throw new IllegalStateException(message); }

    public static final String GREETING = "안녕 🌙";
    public static int counter = 7;

    public final int base;
    private final String label;

    public Numbers(int base, String label) {
        this.base = base;
        this.label = label;
    }

    public int plus(int value) { return base + value; }
    public String label() { return label; }
    public static Numbers make(int base) { return new Numbers(base, "made"); }

    // Calls every method of `listener` (a proxy) from this thread and from another one.
    public static String callListener(Listener listener) throws InterruptedException {
        StringBuilder out = new StringBuilder();
        out.append(listener.name(3, "three")).append(';');
        out.append(listener.flag()).append(';');
        listener.nothing();
        final String[] fromThread = new String[1];
        Thread thread = new Thread(() -> fromThread[0] = listener.name(4, "four"), "listener caller");
        thread.start();
        thread.join();
        out.append(fromThread[0]);
        out.append(';').append(listener.equals(listener)).append(';').append(listener.toString().isEmpty());
        return out.toString();
    }

    public interface Listener {
        String name(int number, String text);
        boolean flag();
        void nothing();
    }
}
