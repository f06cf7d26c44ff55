-- Brolm's online highscores: the schema of the highscore database.
--
-- Load it as an administrator (server/local-server does this on the first
-- start of a private server):
--     mariadb brolm < server/schema.sql     (after CREATE DATABASE brolm)
-- then create the game's account with server/game-account.sql.
--
-- Each category has its own score table. Every score row keeps the player's
-- name, the score and the time the server received it. Rankings are read per
-- period (three-hour block, day, week, month), best score first; the period of
-- a row is stored beside its time in indexed columns, so that reading the best
-- hundred of a period reads a hundred index entries, however many rows the
-- table holds.

SET NAMES utf8mb4;

-- One row per online id handed out. The online id is 32 random hexadecimal
-- digits: a client submits scores with it, so it must not be guessable from
-- another player's.
CREATE TABLE IF NOT EXISTS players (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  online_id CHAR(32) CHARACTER SET ascii NOT NULL,
  name VARCHAR(64) NOT NULL,
  created DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  UNIQUE KEY by_online_id (online_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The three score tables share one shape, made here for "novicev" and copied.
--   block3h: days since year 0 times 8 plus the three-hour block of the day
--   day:     the date
--   week:    YEARWEEK(time, 0), weeks starting on Sunday
--   month:   YYYYMM
--   submission: the client's name for one submission, so that a submission
--            sent again after a lost answer is recorded once (NULL for scores
--            sent without one)
CREATE TABLE IF NOT EXISTS novicev (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  player BIGINT UNSIGNED NOT NULL,
  name VARCHAR(64) NOT NULL,
  score INT NOT NULL,
  time DATETIME NOT NULL,
  submission CHAR(32) CHARACTER SET ascii NULL,
  block3h INT AS (TO_DAYS(time) * 8 + HOUR(time) DIV 3) PERSISTENT,
  day DATE AS (CAST(time AS DATE)) PERSISTENT,
  week INT AS (YEARWEEK(time, 0)) PERSISTENT,
  month INT AS (EXTRACT(YEAR_MONTH FROM time)) PERSISTENT,
  UNIQUE KEY by_submission (submission),
  KEY by_block3h (block3h, score DESC, time),
  KEY by_day (day, score DESC, time),
  KEY by_week (week, score DESC, time),
  KEY by_month (month, score DESC, time),
  CONSTRAINT novicev_player FOREIGN KEY (player) REFERENCES players (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

CREATE TABLE IF NOT EXISTS amateurv LIKE novicev;
CREATE TABLE IF NOT EXISTS professionalv LIKE novicev;

-- Verified scores: those the score service recorded after playing their
-- replay again and finding the same total. The service writes and reads
-- only these; the game's direct path (a private server) only the three
-- above. A database from before they existed gets them, empty, when this
-- file is loaded again: its earlier scores stay where they are, in the
-- direct path's rankings, and never appear among the verified ones.
CREATE TABLE IF NOT EXISTS verified_novicev LIKE novicev;
CREATE TABLE IF NOT EXISTS verified_amateurv LIKE novicev;
CREATE TABLE IF NOT EXISTS verified_professionalv LIKE novicev;

-- The levels whose scores the service recorded, one row each: a level
-- counts once, so a copy of its replay sent under another submission name,
-- by any player and in any category, is refused. `level` is the SHA-256 of
-- what makes the level the one it is (its size and the random numbers'
-- start, which no two levels played share), computed by the service from
-- the replay it played; `submission` is the one that recorded it. Verified
-- scores recorded before this table existed have no row here and stay as
-- they are.
CREATE TABLE IF NOT EXISTS verified_levels (
  level BINARY(32) NOT NULL PRIMARY KEY,
  submission CHAR(32) CHARACTER SET ascii COLLATE ascii_bin NOT NULL,
  player BIGINT UNSIGNED NOT NULL,
  time DATETIME NOT NULL,
  CONSTRAINT verified_levels_player FOREIGN KEY (player) REFERENCES players (id)
) ENGINE=InnoDB;

-- How many submissions each player made in the minute that began at
-- window_start (one row a player, rewritten by SUBMIT_CATEGORY).
CREATE TABLE IF NOT EXISTS submission_rate (
  player BIGINT UNSIGNED NOT NULL PRIMARY KEY,
  window_start DATETIME NOT NULL,
  submissions INT NOT NULL,
  CONSTRAINT submission_rate_player FOREIGN KEY (player) REFERENCES players (id)
) ENGINE=InnoDB;

DELIMITER //

-- The largest total one level of the game can produce, with a margin. The
-- game's rules give at most 17860 (5 persons, 12 pieces, 4 envy relations:
-- time bonus 975, inventor 1425, diplomat 2992, merchant 12468; the README's
-- highscore section shows the sums). The game holds the same number
-- (kMaxLevelTotal in src/highscores/score_limits.h); a test checks that they
-- agree.
CREATE OR REPLACE FUNCTION max_level_total() RETURNS INT DETERMINISTIC NO SQL
  RETURN 25000 //

-- How many submissions one online id may make in a minute (the game's
-- kMaxSubmissionsPerMinute).
CREATE OR REPLACE FUNCTION max_submissions_per_minute() RETURNS INT DETERMINISTIC NO SQL
  RETURN 30 //

-- Whether the table of a category (one of the six above) holds a
-- submission already; NULL for another table. Each table is named in a
-- statement of its own: a function cannot build a statement from text, and
-- so each is a plain lookup in the table's unique submission index.
CREATE OR REPLACE FUNCTION SUBMISSION_RECORDED(p_category VARCHAR(32),
                                               p_submission CHAR(32) CHARACTER SET ascii
                                                 COLLATE ascii_bin) RETURNS BOOLEAN
  NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
  RETURN CASE p_category
    WHEN 'novicev' THEN EXISTS (SELECT 1 FROM novicev WHERE submission = p_submission)
    WHEN 'amateurv' THEN EXISTS (SELECT 1 FROM amateurv WHERE submission = p_submission)
    WHEN 'professionalv' THEN
      EXISTS (SELECT 1 FROM professionalv WHERE submission = p_submission)
    WHEN 'verified_novicev' THEN
      EXISTS (SELECT 1 FROM verified_novicev WHERE submission = p_submission)
    WHEN 'verified_amateurv' THEN
      EXISTS (SELECT 1 FROM verified_amateurv WHERE submission = p_submission)
    WHEN 'verified_professionalv' THEN
      EXISTS (SELECT 1 FROM verified_professionalv WHERE submission = p_submission)
    ELSE NULL
  END //

-- A new online id for a player name, as text.
CREATE OR REPLACE FUNCTION uniqueID(p_name VARCHAR(64)) RETURNS CHAR(32)
  NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE new_id CHAR(32) DEFAULT LOWER(HEX(RANDOM_BYTES(16)));
  INSERT INTO players (online_id, name) VALUES (new_id, p_name);
  RETURN new_id;
END //

-- Records a score for an online id in the table of a category ("novicev",
-- "amateurv" or "professionalv", or one of their verified_ tables), stamped
-- with the server's time, inside the caller's transaction. A verified score
-- comes with its level's name, p_level (64 hexadecimal digits; NULL or ''
-- for none). p_result says what became of it:
--   1 recorded now;
--   0 already recorded: that table holds the submission (a client may send
--     a submission again when it never saw the answer, and the first one
--     stands; a submission without a name, NULL, is always new);
--   2 an online id the server never gave;
--   3 more than max_submissions_per_minute() calls of this id in a minute;
--   4 a score outside 1 .. max_level_total();
--   5 an unknown category;
--   6 its level is recorded already, under another submission (in
--     verified_levels): a copy of a replay is never recorded again.
-- Every call of a known id with a new submission counts towards its rate,
-- refused ones too; a submission already recorded is answered before
-- anything is counted or written. The ids arrive as utf8mb4 text and are
-- looked up as ASCII: compared as utf8mb4, the server would convert every
-- stored id and read the whole index.
CREATE OR REPLACE PROCEDURE RECORD_SCORE(IN p_id VARCHAR(40), IN p_score INT,
                                         IN p_category VARCHAR(32), IN p_submission CHAR(32),
                                         IN p_level CHAR(64), OUT p_result INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
record_score: BEGIN
  DECLARE player_id BIGINT UNSIGNED DEFAULT NULL;
  DECLARE player_name VARCHAR(64) DEFAULT NULL;
  DECLARE calls INT DEFAULT 0;
  DECLARE submission_key CHAR(32) CHARACTER SET ascii COLLATE ascii_bin
    DEFAULT CONVERT(p_submission USING ascii);
  DECLARE level_key BINARY(32) DEFAULT UNHEX(NULLIF(p_level, ''));
  DECLARE level_submission CHAR(32) CHARACTER SET ascii COLLATE ascii_bin DEFAULT NULL;
  -- The same submission twice at the same moment: the first one stands.
  DECLARE CONTINUE HANDLER FOR 1062 SET p_result = 0;
  -- An unknown id leaves player_id NULL; the condition must not reach a
  -- caller reading a cursor, which would take it for the cursor's end.
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  SELECT id, name INTO player_id, player_name FROM players
    WHERE online_id = CONVERT(p_id USING ascii) COLLATE ascii_bin;
  IF player_id IS NULL THEN
    SET p_result = 2;
    LEAVE record_score;
  END IF;
  IF submission_key IS NOT NULL AND SUBMISSION_RECORDED(p_category, submission_key) THEN
    SET p_result = 0;
    LEAVE record_score;
  END IF;
  IF p_level IS NOT NULL AND p_level <> '' AND
     (level_key IS NULL OR LENGTH(level_key) <> 32 OR submission_key IS NULL OR
      p_category NOT LIKE 'verified\_%') THEN
    SET p_result = 5;
    LEAVE record_score;
  END IF;
  -- One statement counts the call: a new minute starts at 1.
  INSERT INTO submission_rate (player, window_start, submissions)
    VALUES (player_id, NOW(), 1)
    ON DUPLICATE KEY UPDATE
      submissions = IF(window_start > NOW() - INTERVAL 1 MINUTE, submissions + 1, 1),
      window_start = IF(submissions = 1, NOW(), window_start);
  SELECT submissions INTO calls FROM submission_rate WHERE player = player_id;
  IF calls > max_submissions_per_minute() THEN
    SET p_result = 3;
  ELSEIF p_score IS NULL OR p_score < 1 OR p_score > max_level_total() THEN
    SET p_result = 4;
  ELSE
    SET p_result = 1;
    IF level_key IS NOT NULL THEN
      -- The level's row first: a copy recorded by another call, here or on
      -- another node, in the meantime is found by the key (a call that
      -- waited for the other to commit meets the duplicate key).
      SELECT submission INTO level_submission FROM verified_levels WHERE level = level_key;
      IF level_submission IS NULL THEN
        BEGIN
          DECLARE CONTINUE HANDLER FOR 1062
            SELECT submission INTO level_submission FROM verified_levels WHERE level = level_key;
          INSERT INTO verified_levels (level, submission, player, time)
            VALUES (level_key, submission_key, player_id, NOW());
        END;
      END IF;
      IF level_submission IS NOT NULL THEN
        -- The same submission recorded it at the same moment: the first
        -- one stands; another submission's copy is refused.
        SET p_result = IF(level_submission = submission_key, 0, 6);
        LEAVE record_score;
      END IF;
    END IF;
    CASE p_category
      WHEN 'novicev' THEN
        INSERT INTO novicev (player, name, score, time, submission)
          VALUES (player_id, player_name, p_score, NOW(), submission_key);
      WHEN 'amateurv' THEN
        INSERT INTO amateurv (player, name, score, time, submission)
          VALUES (player_id, player_name, p_score, NOW(), submission_key);
      WHEN 'professionalv' THEN
        INSERT INTO professionalv (player, name, score, time, submission)
          VALUES (player_id, player_name, p_score, NOW(), submission_key);
      WHEN 'verified_novicev' THEN
        INSERT INTO verified_novicev (player, name, score, time, submission)
          VALUES (player_id, player_name, p_score, NOW(), submission_key);
      WHEN 'verified_amateurv' THEN
        INSERT INTO verified_amateurv (player, name, score, time, submission)
          VALUES (player_id, player_name, p_score, NOW(), submission_key);
      WHEN 'verified_professionalv' THEN
        INSERT INTO verified_professionalv (player, name, score, time, submission)
          VALUES (player_id, player_name, p_score, NOW(), submission_key);
      ELSE
        SET p_result = 5;
    END CASE;
    -- The same submission recorded at the same moment by another call
    -- (the handler above made this one 0): the level is that call's.
    IF p_result = 0 AND level_key IS NOT NULL THEN
      DELETE FROM verified_levels WHERE level = level_key AND submission = submission_key;
    END IF;
  END IF;
END //

-- Records a score (RECORD_SCORE) in a transaction of its own; a score
-- not recorded is refused with its reason as the message: 'unknown online
-- id', 'too many submissions', 'impossible score', 'unknown category'. A
-- submission already recorded is not an error. A refused call's count
-- towards the rate is kept.
CREATE OR REPLACE PROCEDURE SUBMIT_CATEGORY(IN p_id VARCHAR(40), IN p_score INT,
                                            IN p_category VARCHAR(32), IN p_submission CHAR(32))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE result INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    ROLLBACK;
    RESIGNAL;
  END;
  -- Read committed: no gap locks, so that players recording at the same
  -- moment (each a new row at the end of the same indexes) do not deadlock.
  -- The verified tables are the score service's alone (SUBMIT_BATCH).
  IF p_category NOT IN ('novicev', 'amateurv', 'professionalv') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'unknown category';
  END IF;
  SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  START TRANSACTION;
  CALL RECORD_SCORE(p_id, p_score, p_category, p_submission, NULL, result);
  COMMIT;
  CASE result
    WHEN 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'unknown online id';
    WHEN 3 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'too many submissions';
    WHEN 4 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'impossible score';
    WHEN 5 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'unknown category';
    ELSE BEGIN END;
  END CASE;
END //

-- What the score service asks before it plays a submission's replay: 2 for
-- an online id the server never gave, 0 when the table (one of the six)
-- holds the submission already, 1 when it is new, 5 for an unknown table.
CREATE OR REPLACE FUNCTION SUBMISSION_STATE(p_id VARCHAR(40), p_category VARCHAR(32),
                                            p_submission CHAR(32)) RETURNS INT
  NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE submission_key CHAR(32) CHARACTER SET ascii COLLATE ascii_bin
    DEFAULT CONVERT(p_submission USING ascii);
  IF NOT EXISTS (SELECT 1 FROM players
                   WHERE online_id = CONVERT(p_id USING ascii) COLLATE ascii_bin) THEN
    RETURN 2;
  END IF;
  RETURN COALESCE(NOT SUBMISSION_RECORDED(p_category, submission_key), 5);
END //

-- Records many scores in one transaction: the score service gathers the
-- submissions that arrive together and sends them at once, since under
-- Galera each commit is a write-set that every node must certify and apply,
-- and that costs more than the rows in it. p_batch is a JSON array of
-- {"id", "score", "category", "submission", "level"}; the answer is one row whose
-- `results` lists RECORD_SCORE's result for each, in order, separated by
-- commas ("1,0,4"). Whatever fails, nothing of the batch is written, so it
-- may be sent again as a whole.
CREATE OR REPLACE PROCEDURE SUBMIT_BATCH(IN p_batch LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE done INT DEFAULT FALSE;
  DECLARE b_id VARCHAR(40);
  DECLARE b_score INT;
  DECLARE b_category VARCHAR(32);
  DECLARE b_submission CHAR(32);
  DECLARE b_level CHAR(64);
  DECLARE result INT DEFAULT 0;
  DECLARE results TEXT DEFAULT '';
  DECLARE items CURSOR FOR
    SELECT j.id, j.score, j.category, j.submission, j.level
      FROM JSON_TABLE(p_batch, '$[*]' COLUMNS (
             n FOR ORDINALITY,
             id VARCHAR(40) PATH '$.id',
             score INT PATH '$.score',
             category VARCHAR(32) PATH '$.category',
             submission CHAR(32) PATH '$.submission',
             level CHAR(64) PATH '$.level')) AS j
      ORDER BY j.n;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = TRUE;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    ROLLBACK;
    RESIGNAL;
  END;
  SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  START TRANSACTION;
  OPEN items;
  read_items: LOOP
    FETCH items INTO b_id, b_score, b_category, b_submission, b_level;
    IF done THEN
      LEAVE read_items;
    END IF;
    CALL RECORD_SCORE(b_id, b_score, b_category, b_submission, b_level, result);
    SET results = CONCAT(results, IF(results = '', '', ','), result);
  END LOOP;
  CLOSE items;
  COMMIT;
  SELECT results;
END //

-- Records a score for an online id in the first category's table.
CREATE OR REPLACE PROCEDURE SUBMIT(IN p_id VARCHAR(40), IN p_score INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL SUBMIT_CATEGORY(p_id, p_score, 'novicev', NULL);
END //

DELIMITER ;
