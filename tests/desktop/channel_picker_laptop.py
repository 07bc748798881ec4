"""The channel picker on a laptop's 1366 x 768 screen at scales 1.25, 1.5, 1.75 and 2
(channel_picker_runs)."""
import channel_picker_runs

if __name__ == "__main__":
    channel_picker_runs.run_screen((1366, 768))
