-- The texts of the demo, by text id.
texts = texts or {}
texts.GAME_TITLE = "Maz"
texts.SPLASH_TITLE = "Maz: a day at the hospital"
texts.SPLASH_HINT = "The shift starts soon"
texts.DIGIT_GROUPING_SYMBOL = ","
texts.FRACTION_SYMBOL = "."
texts.ENGINE_ERROR_HEADER = "Something went wrong"
texts.ENGINE_ERROR_OK = "OK"
texts.MAP_TO_LEVEL = "To the ward"
texts.QUESTION_QUIT = "Leave the hospital for today?"
texts.QUIT_HEADER = "Quit"
texts.BUTTON_YES = "Yes"
texts.BUTTON_NO = "No"
texts.BUTTON_OK = "OK"
texts.MAIN_MENU_HEADER = "Paused"
texts.MAIN_MENU_PAUSED = "The ward waits for you."
texts.MAIN_MENU_RESUME = "Resume"
texts.BUTTON_CANCEL = "Cancel"

-- The front end: the title screen, the side menu, the players and the
-- options. "%s" is the player's name or a version.
texts.WELCOME_BACK_FMT = "Welcome back, %s!"
texts.OVERLAY_PLAY = "Play"
texts.OVERLAY_MORE_GAMES = "More games"
texts.OVERLAY_CHANGE_PLAYER = "Players"
texts.OVERLAY_MENU = "Menu"
texts.OVERLAY_LANGUAGE = "Language"
texts.OVERLAY_LOGIN = "Log in"
texts.OVERLAY_LOGOUT = "Log out"
texts.OVERLAY_LOGIN_HELP = "?"
texts.NO_INTERNET_SUBTITLE = "There is no connection to the internet."
texts.NO_INTERNET_SUBTITLE_HEADER = "Offline"
texts.BROWSER_NOT_OPENED = "No web browser could be opened on this computer, so the page cannot be shown."
texts.BROWSER_NOT_OPENED_HEADER = "Web page"
texts.MENU_HOW_TO_PLAY = "How to play"
texts.MENU_SETTINGS = "Settings"
texts.MENU_CREDITS = "Credits"
texts.MENU_MORE_GAMES = "More games"
texts.MENU_SUPPORT = "Support"
texts.MENU_EXIT = "Exit"
texts.MENU_MAP = "Map"
texts.MENU_TRY_AGAIN = "Try again"
texts.MENU_LIKE = "Like us"
texts.GOTO_MAP = "Leave the shift for the map?"
texts.GOTO_MAP_HEADER = "To the map"
texts.RETRY_LEVEL = "Start the shift again?"
texts.RETRY_LEVEL_HEADER = "Try again"
texts.PLAYER_SELECT_HEADER = "Players"
texts.PLAYER_ADD = "Add"
texts.PLAYER_REMOVE = "Remove"
texts.REMOVE_PLAYER = "Remove this player and all of their progress?"
texts.REMOVE_PLAYER_HEADER = "Remove player"
texts.NEW_PLAYER_TEXT = "What is your name?"
texts.NEW_PLAYER_HEADER = "New player"
texts.SETTINGS_FULLSCREEN = "Full screen"
texts.SETTINGS_HINTS = "Hints"
texts.SETTINGS_MUSIC = "Music"
texts.SETTINGS_SOUND = "Sound"
texts.SETTINGS_VERSION = "Settings"
texts.VERSION_FMT = "Version %s"
texts.TEXT_VERSION_FMT = "Texts %s / %s"

-- The floaters' texts (Floaters.lua): "%s" shows an amount.
texts.FLOATER_MONEY = "Paid"
texts.FLOATER_MOOD_TIP = "Tip"
texts.FLOATER_PRODUCT_TIP = "Extra"
texts.FLOATER_CLEAN_TIP = "Spotless"
texts.FLOATER_REGISTER = "Served"
texts.FLOATER_REGISTER_COUNT = "%s"
texts.FLOATER_FULL_ORDER = "Whole order!"
texts.FLOATER_QUICK_BONUS = "Quick service!"
texts.FLOATER_MARKER = "Seen to!"
texts.FLOATER_COMBO = "Combo"
texts.FLOATER_COMBO_LENGTH = "x%s"
texts.FLOATER_BONUS = "+%s"
texts.FLOATER_HEARTS = "Feeling better"
texts.FLOATER_HEARTS_COUNT = "+%s"
texts.FLOATER_MINIGAME = "Treated"
texts.FLOATER_COIN = "Lucky coin!"
texts.QUICK_ASSIGN_ID = "Seated at once! +1"

-- The shift's head-up display, its stories and its end.
texts.MAP_START_SHIFT = "Start shift"
texts.EPISODE = "Day"
texts.CHALLENGE = "Challenge"
-- The rule of each shift with a challenge, by episode and shift; "%g" is
-- the goal. The day's card, the challenge bar and the daily shift's
-- card all show this one text.
texts.CHALLENGE1_2 = "Serve %g children"
-- The ward's first daily shift: the tray breaks, the shift still counts.
texts.CHALLENGE1_6 = "Keep serving when your tray breaks"
texts.CHALLENGE2_4 = "Serve %g patients within a minute"
-- A payment of a checkout that missed its combo.
texts.COMBO_FAILED = "Combo failed"
-- The open day's rule: mend the stations that break down, %g times.
texts.CHALLENGE2_5 = "Mend %g broken stations"
-- The second daily shift's rule: nothing waits too long on the tray; a
-- product that did is thrown away with this floater.
texts.CHALLENGE2_6 = "Serve every product fresh"
texts.FRESH_PRODUCT_EXPIRED = "Too late: thrown away!"
texts.DAILY_TITLE = "Daily shift"
texts.TITLE_room1 = "Ward"
-- The bar writes the figure right after the caption's measured width: the
-- trailing space keeps the two apart.
texts.SCORE = "Score: "
texts.MENU_BAR_MAP = "Map"
texts.MENU_BAR_SHOP = "Shop"
texts.MENU_BAR_CONTINUE = "Start"
-- The product panel beside the choice before a shift.
texts.PRODUCT_PANEL_TITLE = "Today's products"
texts.PRODUCT_PANEL_TEXT = "A sparkle marks a station with a new choice. Try the shop for upgrades, then press Start."
texts.PRODUCT_PANEL_INFO = "More"
texts.PRODUCT_PANEL_MORE = "Choices you make stay for the whole episode."
texts.CLICK_TO_CONTINUE = "Click to continue"
texts.MONEY_1STAR_REACHED = "First star!"
texts.MONEY_2STAR_REACHED = "Second star!"
texts.MONEY_3STAR_REACHED = "Third star!"
texts.STORY_WARD_MORNING = "Good morning! Patients are on their way: bring them what they ask for."
texts.STORY_WARD_BACK = "Welcome back! Today patients come for the beds, the examination table and the waiting room, and pay where they were treated."
-- Each later day opens with words of its own about what the day holds.
texts.STORY_WARD_DAY3 = "What a hot day! Everyone wants iced water, and a glass melts if it waits too long on the tray."
texts.STORY_WARD_DAY4 = "Hello again! No inspector today: just the beds, the examination table, the waiting room, the board and the nursery."
texts.STORY_WARD_DAY5 = "Lunchtime, and whole families are coming! They stay a little longer and tip well for water with a pill."
texts.STORY_WARD_DAY6 = "A busy day at the beds and the examination table, and the inspector comes twice. Let us keep up!"
texts.STORY_WARD_DAY7 = "A day of pills! The cabinet holds only five, and an order hides soon after it shows."
texts.STORY_WARD_OPEN_DAY = "It is open day: visitors come one by one to see the ward. If a station breaks, click it and I will mend it."
texts.STORY_WARD_CHALLENGE2 = "Every place of the ward is open at once: our busiest shift yet. Here they come!"
texts.STORY_WARD_DAILY2 = "A short shift today: only the beds and the waiting room. Quick, before the time runs out!"
texts.STORY_WARD_ARRIVAL = "So this is the ward! A bed, a counter, two tables: let us get it ready."
texts.STORY_WARD_SECOND_WEEK = "A new week on the ward. Word has got round: more patients are coming."
texts.STORY_WARD_CHOICE_ASK = "Where shall we begin: with the flowers the week brought, or with the medicine cabinet?"
texts.STORY_CHOICE_FLOWERS = "Flowers"
texts.STORY_CHOICE_CABINET = "Cabinet"
texts.STORY_WARD_FLOWERS = "Fresh flowers by the register: the patients will smile as they pay."
texts.STORY_WARD_CABINET = "The medicine cabinet is full and tidy. We are ready for the week!"
texts.LOADING = "Loading"
-- She greets the day's first patients as they come in.
texts.WARD_GREETING = "Welcome! Take a seat, I'll be right with you."
texts.LEVEL_DONE_TITLE = "Shift over"
texts.LEVEL_DONE_SCORE = "Score"
texts.LEVEL_DONE_WON = "Well done: the ward is happy!"
-- A challenge shift is also lost with its stars when its goal was missed.
texts.LEVEL_DONE_LOST = "No star this time!"
texts.LEVEL_DONE_CONTINUE = "Continue"
-- What the result card's figures and marks are: the rewards of the stars,
-- what this shift earned, the challenge's check and the hidden mouse.
texts.LEVEL_DONE_REWARDS = "Star rewards"
texts.LEVEL_DONE_EARNED = "Earned"
texts.LEVEL_DONE_CHALLENGE = "Challenge"
texts.LEVEL_DONE_MOUSE = "Hidden mouse"
texts.BUTTON_MAP = "Map"
texts.BUTTON_RETRY = "Try again"
texts.BUTTON_SHARE = "Share"
texts.LEVEL_CLOSED = "The ward is closed!"
-- The title card of an episode: the word before its number, the room's title.
texts.EPISODE_HEADER = "Week"
texts.TITLE_ward = "The Ward"
-- The popup of a product choice unlocked during a shift.
texts.PRODUCT_UNLOCKED = "New choice unlocked!"

-- The tip shown when the raccoon first steals from a station.
texts.RACCOON_TIP = "A raccoon is helping itself at the water dispenser! It leaves once the stock is gone."

-- The cinematic before the ward's first shift.
texts.CINEMATIC_WARD_MORNING = "Seven in the morning: the ward opens its doors."
texts.CINEMATIC_CLICK_DOOR = "Click the door to open it."
texts.CINEMATIC_DRAG_TROLLEY = "Slide the trolley over to her."
texts.CINEMATIC_SECOND_WEEK = "A new week begins on the ward."
texts.CINEMATIC_SKIP = "Skip"

-- The trophy room and its popups: "%g" shows the goal, "%p" the progress.
texts.TROPHY_HEADER_DEFAULT = "Trophies"
texts.TROPHY_TEXT_DEFAULT = "Click a trophy to read how to win it."
texts.TROPHY_UNLOCK_EXPLANATION = "Every trophy you win shines on its shelf. Choose a locked one to see what it takes."
texts.TROPHY_UNLOCK_EXPLANATION_HEADER = "Trophies"
texts.TROPHY_BOX_TEXT = "This trophy is still locked: reach its goal to win it."
texts.GAMECENTER_CONNECT_FAILED_ANDROID = "The game services could not be reached."
texts.GAMECENTER_CONNECT_FAILED_HEADER_ANDROID = "Game services"
texts.TROPHY1_TITLE = "Hall of fame"
texts.TROPHY1_DESCRIPTION = "Win every other trophy: %p of %g so far."
texts.TROPHY1_DESCRIPTION_ACHIEVED = "Every other trophy is yours!"
texts.TROPHY2_TITLE = "First ward"
texts.TROPHY2_DESCRIPTION = "Finish every day of the first ward with at least one star."
texts.TROPHY2_DESCRIPTION_ACHIEVED = "Every day of the first ward has its star."
texts.TROPHY2_COUNTER = "%p of %g days"
texts.TROPHY3_TITLE = "Second ward"
texts.TROPHY3_DESCRIPTION = "Finish every day of the second ward with at least one star."
texts.TROPHY3_DESCRIPTION_ACHIEVED = "Every day of the second ward has its star."
texts.TROPHY3_COUNTER = "%p of %g days"
texts.TROPHY4_TITLE = "Third ward"
texts.TROPHY4_DESCRIPTION = "Finish every day of the third ward with at least one star."
texts.TROPHY4_DESCRIPTION_ACHIEVED = "Every day of the third ward has its star."
texts.TROPHY4_COUNTER = "%p of %g days"
texts.TROPHY5_TITLE = "Fourth ward"
texts.TROPHY5_DESCRIPTION = "Finish every day of the fourth ward with at least one star."
texts.TROPHY5_DESCRIPTION_ACHIEVED = "Every day of the fourth ward has its star."
texts.TROPHY5_COUNTER = "%p of %g days"
texts.TROPHY6_TITLE = "Fifth ward"
texts.TROPHY6_DESCRIPTION = "Finish every day of the fifth ward with at least one star."
texts.TROPHY6_DESCRIPTION_ACHIEVED = "Every day of the fifth ward has its star."
texts.TROPHY6_COUNTER = "%p of %g days"
texts.TROPHY7_TITLE = "Sixth ward"
texts.TROPHY7_DESCRIPTION = "Finish every day of the sixth ward with at least one star."
texts.TROPHY7_DESCRIPTION_ACHIEVED = "Every day of the sixth ward has its star."
texts.TROPHY7_COUNTER = "%p of %g days"
texts.TROPHY8_TITLE = "Decorator"
texts.TROPHY8_DESCRIPTION = "Buy %g decorations for the staff room."
texts.TROPHY8_DESCRIPTION_ACHIEVED = "The staff room is fully decorated."
texts.TROPHY8_COUNTER = "%p of %g decorations"
texts.TROPHY9_TITLE = "Star collector"
texts.TROPHY9_DESCRIPTION = "Earn all %g stars of the regular days."
texts.TROPHY9_DESCRIPTION_ACHIEVED = "You hold every star."
texts.TROPHY9_COUNTER = "%p of %g stars"
texts.TROPHY10_TITLE = "Steady hands"
texts.TROPHY10_DESCRIPTION = "Finish %g different treatments with the best result."
texts.TROPHY10_DESCRIPTION_ACHIEVED = "Every treatment done perfectly."
texts.TROPHY10_COUNTER = "%p of %g treatments"
texts.TROPHY11_TITLE = "Mouse hunter"
texts.TROPHY11_DESCRIPTION = "Find the hidden mouse on %g days."
texts.TROPHY11_DESCRIPTION_ACHIEVED = "No mouse escapes you."
texts.TROPHY11_COUNTER = "%p of %g mice"
texts.TROPHY12_TITLE = "Challenger"
texts.TROPHY12_DESCRIPTION = "Earn three stars on every challenge day."
texts.TROPHY12_DESCRIPTION_ACHIEVED = "Three stars on every challenge day."
texts.TROPHY12_COUNTER = "%p of %g challenges"
texts.TROPHY13_TITLE = "A week on the ward"
texts.TROPHY13_DESCRIPTION = "Finish the seventh day of the first ward with a star."
texts.TROPHY13_DESCRIPTION_ACHIEVED = "The first week is behind you."
texts.TROPHY14_TITLE = "Always ready"
texts.TROPHY14_DESCRIPTION = "Complete the event of every event day."
texts.TROPHY14_DESCRIPTION_ACHIEVED = "Every event handled."
texts.TROPHY14_COUNTER = "%p of %g events"
texts.TROPHY15_TITLE = "Heart of gold"
texts.TROPHY15_DESCRIPTION = "Let %g patients pay while ecstatic."
texts.TROPHY15_DESCRIPTION_ACHIEVED = "%g ecstatic patients!"
texts.TROPHY15_COUNTER = "%p of %g patients"
texts.TROPHY16_TITLE = "Home comforts"
texts.TROPHY16_DESCRIPTION = "Furnish the rooms with %g items."
texts.TROPHY16_DESCRIPTION_ACHIEVED = "Every room is furnished."
texts.TROPHY16_COUNTER = "%p of %g items"
texts.TROPHY17_TITLE = "Full house"
texts.TROPHY17_DESCRIPTION = "Check out five patients at once."
texts.TROPHY17_DESCRIPTION_ACHIEVED = "Five patients checked out at once!"
texts.TROPHY18_TITLE = "Marathon nurse"
texts.TROPHY18_DESCRIPTION = "Walk %g metres during shifts."
texts.TROPHY18_DESCRIPTION_ACHIEVED = "%g metres walked!"
texts.TROPHY18_COUNTER = "%p of %g metres"
-- The daily shift's card: its title, the blinking note while a new
-- shift is drawn, the best score and its button.
texts.DAILY_CARD_TITLE = "Daily shift"
texts.DAILY_GENERATING = "Choosing today's shift..."
texts.DAILY_BEST = "Best score:"
texts.DAILY_PLAY = "Play"

-- The level start card: its title ("%d" is the day's number), the best score
-- and its buttons, and the teaser of each day without a challenge (a day
-- with one shows its rule, CHALLENGE and the day's episode and shift).
texts.DAY_START_HEADER = "Day %d"
texts.LEVEL_START_BEST = "Best score:"
texts.LEVEL_START_PLAY = "Play"
-- The card's rows: the day's challenge and the mouse hiding in the ward.
texts.LEVEL_START_CHALLENGE = "Today's challenge"
texts.LEVEL_START_MOUSE = "Spot the hiding mouse"
texts.TEASER1_1_TEXT = "Welcome the ward's first patients."
texts.TEASER1_3_TEXT = "More beds, more patients: keep them all smiling."
texts.TEASER1_4_TEXT = "The waiting room fills up fast today."
texts.TEASER1_5_TEXT = "The last day of the week: finish it in style."
texts.TEASER2_1_TEXT = "A new week starts on the ward."
texts.TEASER2_2_TEXT = "Word has got round: more patients come."
texts.TEASER2_3_TEXT = "A busy day: serve every patient in time."

-- The surprise boxes' notes on the map.
texts.SURPRISEBOX_CLOSED = "This box opens later in the week."
texts.SURPRISEBOX_AVAILABLE = "Something is waiting inside. Open the box and see!"
texts.SURPRISEBOX_SPENT = "You opened this box and found a diamond!"
texts.SURPRISEBOX_OPEN = "Open"
texts.METAGAME_LOCKED_DESC = "The room opens after a few more shifts."
texts.METAGAME_LOCKED_DESC_HEADER = "Not yet"
texts.METAGAME_NEW = "New!"
texts.METAGAME_OK = "OK"
texts.NO_DIAMONDS_HEADER = "Diamonds"
texts.NO_DIAMONDS_TEXT = "Decorations are paid with diamonds. Win them with the stars of the daily shifts."
texts.NO_DIAMONDS_MAP = "To the map"
-- Our other game, shown on the map.
texts.FAMILY_TREE_HEADER_1 = "Muffin Morning"
texts.CROSS_PROMOTION_TEXT = "Bake muffins for a busy town in our bakery game. Have a look and get a diamond!"
texts.CROSS_PROMOTION_PLAY = "Have a look"
-- The tutorial hints: the header of a hint (an instruction, or a tip with
-- an OK button) and each hint's text by its id.
texts.HINT_TIP = "Tip"
texts.HINT_INSTRUCTION = "Try this"
texts.TrayIntroduction = "This is Velmira's tray: whatever she takes from a station lands here. Click a patient's table to bring it over."
texts.WrongItemOnTray = "Took something that nobody ordered? Click it on the tray to put it away."
texts.BUY_WATER_DISPENSER_ID = "Patients who wait get thirsty: a glass of water keeps them happy."
texts.HINT_PREPARING = "The station is refilling. It can be used again in a moment."
texts.HINT_SERVING = "The station is ready: click it and Velmira fetches what it makes."
texts.TrayFull = "The tray is full: it holds no more, and a broken tray holds less. Bring what is on it to the patients first."
texts.MeltingProducts = "The iced water melts if it stands on the tray too long: bring it to the patients quickly."
texts.DirtyTables = "These patients wait for a free table with a chair for each of them, and they never sit at a dirty one: the cleaner wipes it for you."
texts.STATION_CATALOG_TIP = "These patients are choosing. Click their table once they have ordered."
texts.FIRST_ORDER_WAITING = "These patients have ordered and are waiting. Bring what they asked for to their table."
-- The first visit of the second day's places, each said once where it is.
texts.STATION_HOSPITAL_BED_TIP = "Treated! A patient in bed is seen to with a click on the bed. Now the cleaner makes the bed up, and then the patient pays."
texts.STATION_GESTURE_TIP = "This patient cannot speak: bring what the balloon shows, then click the board. The patient points out on the board what is needed while Velmira stays close by."
texts.WAITING_ROOM_TIP = "This patient waits to be seen: click the patient, then the examination table on the right, to send them there."
-- Said by Velmira when the first patient of a shift waits to pay.
texts.HINT_PAYING = "Click the register and I ring up who waits to pay; each new payer needs another click."
texts.STATION_DROPPER_KID_TIP = "The child has played and left a mess: the cleaner tidies up, and the family pays at the counter."
texts.STATION_BATH_TIP = "This patient is being looked after here: wait until it is done, then serve the order."
texts.EntertainerTutorial = "She keeps the waiting patients cheerful: their hearts fall more slowly while she is there."
texts.MOUSE_TIP = "Something small is hiding in the ward. Click it when it peeks out!"
-- The notes over the challenge bar on a shift's first challenge or event,
-- and the station shop's first visit.
texts.CHALLENGE_LEVEL_METAGAME = "A challenge! Meet the goal on this bar to win diamonds for the room."
texts.EVENT_LEVEL = "Something unusual happens today: this bar tells you what to do."
texts.SHOP_FIRST_ENTER = "Spend your coins on better stations: they stay bought for every shift."
-- The map's introductions, each shown once: the trophies, the diamonds, the
-- decoratable room and the daily shift.
texts.TROPHIES_HINT = "You earned a trophy! See all of them in the trophy room."
texts.DIAMONDS_INTRODUCTION = "Challenge days pay in diamonds. Spend them on the ward's decorations."
texts.METAGAME_HINT_2_1 = "The ward's room is open: decorate it with your diamonds."
texts.METAGAME_HINT_2_2 = "Welcome to the ward's room! Here is a diamond to start decorating."
texts.METAGAME_HINT_2_3 = "These are the room's places to decorate. Click one to see what it can have."
texts.METAGAME_HINT_2_4 = "Pick the colour you like best: the room shows it at once."
texts.METAGAME_HINT_2_5 = "Happy with it? Click OK to put it in the room."
texts.DAILY_INTRODUCTION1 = "A new daily shift is waiting! The clock shows how long it stays: a new one comes every day at ten."
texts.DAILY_INTRODUCTION2 = "Click the clock to see today's daily shift."
-- The minigames (Minigames.lua): the frame, the Bandaid game's header and
-- tutorial page, and the abilities screen's bars.
texts.MINIGAME = "Treatment"
texts.MINIGAME_HEADER = "Treatment"
texts.BANDAID_HEADER = "Cover the scratches"
texts.TITLE_HOWTOPLAY = "How to play"
texts.bandaid_0 = "Pick a bandaid up."
texts.bandaid_1 = "Carry it to the scratch whose mark its pad shows."
texts.bandaid_2 = "Let go over it: it sticks. Cover every scratch before the time runs out."
texts.LASER_HEADER = "Remove the tattoo"
texts.laser_0 = "Hold the button and drag the laser onto the tattoo until its light turns green."
texts.laser_1 = "Press again and slide the knob until the ring turns green."
texts.laser_2 = "Let go in the green: one hit for each tattoo before the time runs out."
texts.REMOVAL_HEADER = "Pull out the splinters"
texts.removal_0 = "The arrow shows which splinter comes next and which way it comes out."
texts.removal_1 = "Press just behind it, on its line."
texts.removal_2 = "Drag the way the arrow points, past the splinter's end, without leaving its line."
texts.SERUMMATCH_HEADER = "Mix the serum"
texts.serummatch_0 = "Click the vials whose colours the recipe shows, in any order."
texts.serummatch_1 = "Then hold the button down to fill the syringe."
texts.serummatch_2 = "Let go on the green mark. Too far spills it: fill again."
texts.SORESPOT_HEADER = "Find the sore spots"
texts.sorespot_0 = "Hold the button down and move the magnifying glass over the patient."
texts.sorespot_1 = "A sore spot shows while it is under the lens."
texts.sorespot_2 = "Keep the lens on it until it is ticked. Find every spot before the time runs out."
texts.XRAY_HEADER = "Set the bones"
texts.xray_0 = "Press a cracked bone to pick it up."
texts.xray_1 = "Drag it back to its place: near it, it snaps in."
texts.xray_2 = "Let go there to set it. Set every bone before the time runs out."
texts.YOGA_HEADER = "Match the pose"
texts.yoga_0 = "The guide on the right shows the pose."
texts.yoga_1 = "Click one of Velmira's body parts to move it to its next position."
texts.yoga_2 = "A part in the guide's position turns the guide's part green. Match them all in time."
texts.BLOODPRESSURE_HEADER = "Take the blood pressure"
texts.bloodpressure_0 = "Click the pump again and again until the needle passes 9."
texts.bloodpressure_1 = "Then the needle sinks back. Each time the dial shakes, note the number the needle points at."
texts.bloodpressure_2 = "Press those numbers on the keypad, in any order. Press no other key: a wrong number ends the game."
texts.LUNG_HEADER = "Listen to the lungs"
texts.lung_0 = "Click a circle on the chest to listen there."
texts.lung_1 = "Where something sounds wrong, a shadow shows on the lung."
texts.lung_2 = "Find every shadow before the time runs out."
texts.GERMMATCH_HEADER = "Hunt the germs"
texts.germmatch_0 = "The plates show which germs to find and how many are left."
texts.germmatch_1 = "Click a germ of those kinds: it is gone and its plate counts down."
texts.germmatch_2 = "Leave the others alone: they only turn red. Find them all before the time runs out."
texts.ULTRASOUND_HEADER = "Find the baby's heartbeat"
texts.ultrasound_0 = "Hold the button and drag the probe over the screen."
texts.ultrasound_1 = "Over the baby's heart the probe lights up and the heartbeat sounds."
texts.ultrasound_2 = "Keep it there until the box is ticked. Tick every box before the time runs out."
texts.VITAMIN_HEADER = "Give the vitamins in order"
texts.vitamin_0 = "The arrow tells the order: smallest or largest number first."
texts.vitamin_1 = "Click the vitamins in that order."
texts.vitamin_2 = "Each right one fills a well of the pill box. Fill them all before the time runs out."
texts.quenby = "Quenby"
-- The name on the minigame frame's tag, by the patient's kind.
texts.patient_adult = "Patient"
texts.patient_child = "Child"
texts.ABILITY_MOV = "Speed"
texts.ABILITY_CON = "Concentration"
texts.ABILITY_PROF = "Skill"
texts.ABILITY_SPECIAL = "Special"

-- The upgrade shop and its item dialog; each room's eight upgrades.
texts.SHOP_INTRODUCTION1 = "Welcome to the shop! Coins you earn on shifts buy better stations for the ward."
texts.SHOP_INTRODUCTION2 = "You can afford this one. Click it to see what it does."
texts.SHOP_NOT_ENOUGH_MONEY = "Not enough coins yet"
texts.SHOP_BUY = "Buy"
-- Each says what the item is, in its own words.
for room = 1, 2 do
    for n, station in ipairs({
        { "Water cooler", "A big bottle of cool water, two taps and paper cups. In the ward it takes the place of "
          .. "the old water dispenser." },
        { "Pill cabinet", "Glass doors and two shelves of tidy, labelled bottles." },
        { "Herbal shelf", "Fresh herbs in clay pots for soothing teas." },
        { "Drip stand", "A steady stand on wheels that goes wherever the patient goes." },
        { "Star chart", "Gold stars for every brave little patient." },
        { "Heart monitor", "Shows every heartbeat as a bright green line." },
        { "First-aid kit", "Plasters, bandages and a cool pack, always at hand." },
        { "Call bell", "One ring and help is on its way." } }) do
        local group = "room" .. room .. "_shop" .. n
        texts[group .. "_TITLE"] = station[1]
        texts[group .. "_DESCRIPTION"] = station[2]
    end
end
-- The ward's station shop (ShopUpgradesWard.lua) and its buy dialog.
texts.UPGRADE_HEADER = "Upgrade the ward"
texts.UPGRADE_BUY = "Buy"
texts.UPGRADE_CABINET = "Bigger pill cabinet"
texts.UPGRADE_CABINET_TEXT = "A third shelf of bottles."
texts.UPGRADE_DISPENSER = "Bigger water jug"
texts.UPGRADE_DISPENSER_TEXT = "A larger jug on the cooler."
texts.UPGRADE_DISPENSER_MORE = "Even bigger water jug"
texts.UPGRADE_DISPENSER_MORE_TEXT = "One more size up for the busiest days."
texts.UPGRADE_PLANT = "Potted plant"
texts.UPGRADE_PLANT_TEXT = "Calms the ward: the stations refill a quarter faster."
texts.UPGRADE_CLOCK = "Wall clock"
texts.UPGRADE_CLOCK_TEXT = "Patients like to know the time."
texts.UPGRADE_SCREEN = "Wall screen"
texts.UPGRADE_SCREEN_TEXT = "Takes the clock's place and shows the news."
-- The decoration book, in the story room.
texts.STORYROOM_TITLE = "The story room"
texts.DIAMONDS = "Diamonds: "
texts.BOOK_BUY = "Buy"
texts.BOOK_BUY_HEADER = "Decorate the room"
texts.BOOK_BOUGHT_HEADER = "In your room"
texts.BOOK_DECO_LAMP = "A floor lamp for reading late."
texts.BOOK_DECO_RUG = "A warm rug, for after the second week's first day."
texts.BOOK_DECO_CLOCK = "A wall clock that keeps the ward on time."
texts.BOOK_DECO_PICTURE = "A seascape for the wall, to dream of the holidays."
texts.BOOK_DECO_FERN = "A fern that likes the shade."

-- The choice before a shift: the tea trolley's choices, what they give, and
-- the tips of the first choice unlocked.
texts["PRODUCT_ward_tea-a"] = "Tea"
texts["PRODUCT_ward_tea-b"] = "Green tea"
texts.PRODUCT_EFFECT_calm = "Calmer patients"
texts.PRODUCT_EFFECT_speed = "Faster service"
texts.PRODUCT_USE = "Use it"
texts.FIRST_PRODUCT_UNLOCK1 = "A new choice is unlocked! Click \"Use it\" to offer it in this shift."
texts.FIRST_PRODUCT_UNLOCK2 = "What is new sparkles in the ward before each shift, so that you find it again."
texts.FIRST_PRODUCT_UNLOCK3 = "Click Start to begin!"
-- A photo moment.
texts.MOMENT_CLICK_HINT = "Click the camera to take a photo!"
texts.SHARE_METAGAME = "Look at my ward!"
texts.PREVIEW_BACK = "Back"

-- The side menu's help pages, one text below each picture, and its
-- more-games page.
texts.HOWTOPLAY_1 = "Patients wait in the chairs. The balloon above one shows what she needs; her hearts show how long she will wait."
texts.HOWTOPLAY_2 = "Click the stations one after another: each puts its part of the order on your tray."
texts.HOWTOPLAY_3 = "Click the patient to bring her the tray. Served in time, she cheers and pays."
texts.HOWTOPLAY_4 = "Some patients need a treatment: play it before the time runs out. At the day's end your score earns stars and coins."
texts.MORE_GAMES_TEXT = "Enjoyed your shifts? Find more of our games on our website."
texts.MORE_GAMES_VISIT = "Visit"
-- The staff's files (Dialogs.lua), opened from the abilities screen: the
-- titles of the file's parts, and each member's file, numbered as the
-- abilities screen's tabs: Dolven, Quib, Quenby, Holbrin.
texts.CAST_FILES = "Staff files"
texts.CAST_TITLE = "The staff"
texts.CAST_INTRO = "Click a member of the staff to open their file."
texts.CAST_STAMP = "ON DUTY"
texts.NAME_ID = "Name"
texts.FUNCTION_ID = "Position"
texts.PERSONALITY_ID = "Personality"
texts.HISTORY_ID = "History"
texts.NOTES_ID = "Notes"
for index, file in ipairs({
    { "Dolven", "Ward doctor", "Calm when the ward is busy", "Hums while he works",
      "Grew up above a chemist's shop and always wanted to heal.", "Never seen out of his indigo scrubs." },
    { "Quib", "Trainee nurse", "Eager to learn everything", "Talks a little too fast",
      "Came to the ward straight from nursing school.", "Cheers up patients who lose heart." },
    { "Quenby", "Ward keeper", "Tidy to the last corner", "Laughs at her own jokes",
      "Kept three schools gleaming before the hospital found her.", "Wipes each table the moment a patient leaves." },
    { "Holbrin", "Senior consultant", "Wise and patient", "Always loses his glasses",
      "Forty years on the ward: he taught half its doctors.", "Hunts for his glasses while they sit on his nose." },
}) do
    local i = index - 1
    texts["NAME_ID_" .. i] = file[1]
    texts["FUNCTION_DESCRIPTION_ID_" .. i] = file[2]
    texts["PERSONALITY_DESCRIPTION_01_ID_" .. i] = file[3]
    texts["PERSONALITY_DESCRIPTION_02_ID_" .. i] = file[4]
    texts["HISTORY_DESCRIPTION_ID_" .. i] = file[5]
    texts["NOTES_DESCRIPTION_ID_" .. i] = file[6]
end
-- The end of the story: the card after the last shift.
texts.ENDGAME_TEXT = "The ward runs smoothly, and every patient went home smiling. You have made it a place of care!"
texts.ENDGAME_CONTINUE = "Continue"
texts.ENDGAME_SHARE = "Share"
